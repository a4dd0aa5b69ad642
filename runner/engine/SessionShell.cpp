#include "runner/engine/SessionShell.h"

SessionShell &SessionShell::fallback()
{
    static SessionShell doNothing;
    return doNothing;
}

