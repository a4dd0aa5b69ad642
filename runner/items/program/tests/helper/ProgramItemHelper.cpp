// Started by the program item tests: records its arguments and ends.
#include <fstream>

int main(int argc, char *argv[])
{
    std::ofstream out("started.txt", std::ios::binary);
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    return 0;
}
