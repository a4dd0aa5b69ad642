#include "runner/engine/DataOutputServices.h"

namespace runner::engine {

DataOutputServices &DataOutputServices::fallback()
{
    static DataOutputServices doNothing;
    return doNothing;
}

} // namespace runner::engine
