#include "utilities/mediasetup/MediaSetup.h"

#include <cstdio>

int main()
{
    std::puts(qPrintable(MediaSetup::PlatformReport()));
    return 0;
}
