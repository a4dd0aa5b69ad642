#include "runner/engine/DeviceServices.h"

namespace runner::engine {

DeviceServices &DeviceServices::fallback()
{
    static DeviceServices doNothing;
    return doNothing;
}

} // namespace runner::engine
