#include "runner/engine/DeviceServices.h"

DeviceServices &DeviceServices::fallback()
{
    static DeviceServices doNothing;
    return doNothing;
}

