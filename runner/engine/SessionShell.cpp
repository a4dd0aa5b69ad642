#include "runner/engine/SessionShell.h"

namespace runner::engine {

SessionShell &SessionShell::fallback()
{
    static SessionShell doNothing;
    return doNothing;
}

} // namespace runner::engine
