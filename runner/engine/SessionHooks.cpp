#include "runner/engine/SessionHooks.h"

#include "runner/engine/RecordingSessionHooks.h"

namespace {
SessionHooks *installed = nullptr;
}

SessionHooks &SessionHooks::instance()
{
    if (installed)
        return *installed;
    static RecordingSessionHooks fallback;
    return fallback;
}

void SessionHooks::setInstance(SessionHooks *hooks)
{
    installed = hooks;
}
