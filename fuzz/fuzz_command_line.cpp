// Fuzz target for the runner's command line: the arguments joined as the
// process start gives them, cleaned, parsed into the run and its codes.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "runner/engine/RunnerCommandLine.h"
#include "runner/engine/SessionCodes.h"

#include <QStringList>

#include <cstdint>

using namespace runner::engine;

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    QStringList arguments;
    while (!input.atEnd())
        arguments << QString::fromLocal8Bit(input.bytes());
    const QString cleaned = RunnerCommandLine::Clean(arguments.join(u' '));
    FUZZ_CHECK(!cleaned.contains(u'"'));
    if (cleaned.isEmpty())
        return 0;
    const RunnerCommandLine parsed = RunnerCommandLine::Parse(cleaned, QStringLiteral("/home/lab/start"));
    FUZZ_CHECK(parsed.CommandLine.count(u',') >= 2);
    SessionCodes::Refusal(parsed.SubjectId, parsed.ConditionCode);
    if (!parsed.Valid) {
        FUZZ_CHECK(parsed.RunKind == RunnerCommandLine::Run::None);
        return 0;
    }
    // The folder and the title make up the path, split at its last separator.
    FUZZ_CHECK(!parsed.ExperimentTitle.isEmpty());
    FUZZ_CHECK(!parsed.ExperimentTitle.contains(u'/') && !parsed.ExperimentTitle.contains(u'\\'));
    FUZZ_CHECK(parsed.ExperimentPath.size() == parsed.ExperimentFolder.size() + 1 + parsed.ExperimentTitle.size());
    FUZZ_CHECK(parsed.ExperimentPath.startsWith(parsed.ExperimentFolder));
    FUZZ_CHECK(parsed.ExperimentPath.endsWith(parsed.ExperimentTitle));
    FUZZ_CHECK(parsed.ExperimentPath == parsed.ExperimentPath.toLower());
    const bool exp = parsed.ExperimentPath.endsWith(u".exp");
    const bool que = parsed.ExperimentPath.endsWith(u".que");
    FUZZ_CHECK((parsed.RunKind == RunnerCommandLine::Run::Experiment) == exp);
    FUZZ_CHECK((parsed.RunKind == RunnerCommandLine::Run::Questionnaire) == que);
    return 0;
}
