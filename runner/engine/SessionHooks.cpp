#include "runner/engine/SessionHooks.h"

#include <QLoggingCategory>

namespace runner::engine {

Q_LOGGING_CATEGORY(lcSessionHooks, "sorvanta.engine")

namespace {

// A program that runs sessions installs its hooks before the first one; a
// call that reaches these is a fault of its wiring.
class MissingSessionHooks final : public SessionHooks
{
public:
    void BuildDataLayout() override { missing("BuildDataLayout"); }
    void PrepareDataFiles() override { missing("PrepareDataFiles"); }
    void ClearDataOutputTables() override { missing("ClearDataOutputTables"); }
    void InitialiseVoiceKey() override { missing("InitialiseVoiceKey"); }
    void LoadPortWindow() override { missing("LoadPortWindow"); }
    void LoadProbeWindow() override { missing("LoadProbeWindow"); }
    void LaunchDocumentProgram(const QString &, const QString &) override
    {
        missing("LaunchDocumentProgram");
    }
    void CloseCodesDialog() override { missing("CloseCodesDialog"); }
    void StartExperiment() override { missing("StartExperiment"); }
    void NextQuestion() override { missing("NextQuestion"); }
    void EndSession() override { missing("EndSession"); }

private:
    static void missing(const char *call)
    {
        qCCritical(lcSessionHooks, "%s: no session hooks are installed (a wiring fault of the program)",
                   call);
    }
};

} // namespace

SessionHooks &SessionHooks::fallback()
{
    static MissingSessionHooks missing;
    return missing;
}

} // namespace runner::engine
