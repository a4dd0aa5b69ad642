#include "runner/engine/DeviceServices.h"

namespace {
DeviceServices *installed = nullptr;
}

DeviceServices &DeviceServices::instance()
{
    if (installed)
        return *installed;
    static DeviceServices doNothing;
    return doNothing;
}

void DeviceServices::setInstance(DeviceServices *services)
{
    installed = services;
}
