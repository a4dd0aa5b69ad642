#include "utilities/mediasetup/MediaSetup.h"

#include <cstdio>

int main()
{
    std::puts(qPrintable(osterly::MediaSetup::PlatformReport()));
    return 0;
}
