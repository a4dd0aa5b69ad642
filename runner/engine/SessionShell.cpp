#include "runner/engine/SessionShell.h"

namespace {
SessionShell *installed = nullptr;
}

SessionShell &SessionShell::instance()
{
    if (installed)
        return *installed;
    static SessionShell doNothing;
    return doNothing;
}

void SessionShell::setInstance(SessionShell *services)
{
    installed = services;
}
