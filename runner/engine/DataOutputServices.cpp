#include "runner/engine/DataOutputServices.h"

DataOutputServices &DataOutputServices::fallback()
{
    static DataOutputServices doNothing;
    return doNothing;
}

