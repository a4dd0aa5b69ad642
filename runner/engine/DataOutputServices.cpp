#include "runner/engine/DataOutputServices.h"

namespace {
DataOutputServices *installed = nullptr;
}

DataOutputServices &DataOutputServices::instance()
{
    if (installed)
        return *installed;
    static DataOutputServices doNothing;
    return doNothing;
}

void DataOutputServices::setInstance(DataOutputServices *services)
{
    installed = services;
}
