// Fuzz target for the SPSS data file that a session's case is appended to:
// any file where the data file lies. A file that can be read gets the case
// and must stay readable for the next session; one that cannot be read is
// left as it was and the case goes beside it.
#include "FuzzCheck.h"
#include "FuzzDialogs.h"
#include "runner/output/SpssDioInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

using namespace runner::output;
namespace output = runner::output;

using output::SpssAppendResult;
using output::SpssVariable;
using output::SpssVariableList;

namespace {

// A folder in memory where there is one: every written file is synced.
const QString &folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_sav_XXXXXX")
                                                                       : QDir::tempPath() + u"/fuzz_sav_XXXXXX");
    static const QString path = dir.path();
    return path;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SpssVariable variable(const QString &name, int type, const QString &text, double number)
{
    SpssVariable v;
    v.Name = name;
    v.Type = type;
    v.StrValue = text;
    v.NumValue = number;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static FuzzDialogs dialogs;
    const QString path = folder() + u"/data.sav";
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(before) == before.size());
    }
    // The names of the seed files in both types, so that a file's variable
    // of the other type is converted.
    const SpssVariableList variables = {
        variable(QStringLiteral("Subject"), SpssVariable::String, QStringLiteral("s1"), 0),
        variable(QStringLiteral("v1"), SpssVariable::Numeric, {}, 2.5),
        variable(QStringLiteral("code"), SpssVariable::Numeric, {}, 7),
        variable(QStringLiteral("score"), SpssVariable::String, QStringLiteral("12"), 0),
    };
    QString reason;
    const SpssAppendResult result = output::AppendSpssCase(path, variables, &reason);
    if (result == SpssAppendResult::Failed)
        std::fprintf(stderr, "append failed: %s\n", qPrintable(reason));
    // Only a disk that fails may lose the case, and this one does not.
    FUZZ_CHECK(result == SpssAppendResult::Written || result == SpssAppendResult::WrittenBeside);
    if (result == SpssAppendResult::Written) {
        // What was written is read by the next append.
        QString second;
        FUZZ_CHECK(output::AppendSpssCase(path, variables, &second) == SpssAppendResult::Written);
    } else {
        FUZZ_CHECK(contents(path) == before);
        FUZZ_CHECK(QFile::exists(output::ContinuationPath(path, 1)));
    }
    for (const QString &name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder() + u'/' + name);
    return 0;
}
