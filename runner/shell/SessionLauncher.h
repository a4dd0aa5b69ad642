#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

namespace runner::shell {

// Where the codes dialog hands a run to the session engine: it loads the
// session window before the codes are settled and calls the experiment
// reader once they are. The runner installs the engine's implementation;
// until one is installed, the calls do nothing and log a wiring fault.
class SessionLauncher : public platform::ServiceSlot<SessionLauncher>
{
public:
    virtual ~SessionLauncher() = default;

    // Loads the session window fMain (not shown); its load reads the experiment folder's files.
    virtual void LoadSessionWindow() = 0;
    // The experiment reader: reads ExperimentPath for the condition and starts the session.
    virtual void ReadExperimentInfo(const QString &condition) = 0;

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): a launcher that logs each call
    // as a wiring fault.
    static SessionLauncher &fallback();
};

} // namespace runner::shell
