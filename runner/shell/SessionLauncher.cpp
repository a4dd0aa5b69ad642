#include "runner/shell/SessionLauncher.h"

namespace {
SessionLauncher *installed = nullptr;
}

SessionLauncher &SessionLauncher::instance()
{
    static RecordingSessionLauncher recording;
    return installed ? *installed : recording;
}

void SessionLauncher::setInstance(SessionLauncher *launcher)
{
    installed = launcher;
}
