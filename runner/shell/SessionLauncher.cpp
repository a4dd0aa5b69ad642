#include "runner/shell/SessionLauncher.h"

#include <QLoggingCategory>

namespace runner::shell {

Q_LOGGING_CATEGORY(lcSessionLauncher, "sorvanta.shell")

namespace {

class MissingSessionLauncher final : public SessionLauncher
{
public:
    void LoadSessionWindow() override { missing("LoadSessionWindow"); }
    void ReadExperimentInfo(const QString &) override { missing("ReadExperimentInfo"); }

private:
    static void missing(const char *call)
    {
        qCCritical(lcSessionLauncher, "%s: no session launcher is installed (a wiring fault of the program)", call);
    }
};

} // namespace

SessionLauncher &SessionLauncher::fallback()
{
    static MissingSessionLauncher missing;
    return missing;
}

} // namespace runner::shell
