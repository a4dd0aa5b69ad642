#include "runner/engine/RunnerCommandLine.h"

#include <QDir>
#include <QStringList>

namespace runner::engine {

QString RunnerCommandLine::Clean(const QString &raw)
{
    QString text = raw;
    text.remove(QLatin1Char('"'));
    return text.trimmed();
}

RunnerCommandLine RunnerCommandLine::Parse(const QString &commandLine, const QString &currentFolder)
{
    RunnerCommandLine result;
    QString padded = commandLine;
    if (padded.isEmpty())
        return result;

    const qsizetype commas = padded.count(QLatin1Char(','));
    if (commas == 1)
        padded += QStringLiteral(",0");
    else if (commas == 0)
        padded += QStringLiteral(",0,0");
    result.CommandLine = padded;

    QString blankFree = padded;
    blankFree.remove(QLatin1Char(' '));
    if (blankFree.contains(QStringLiteral(",0,0")))
        result.AutoContinue = true;

    const QStringList pieces = padded.split(QLatin1Char(','));
    const QString subject = pieces.value(1);
    const QString condition = pieces.value(2);
    // Blanks around the codes stay; only the test for "not given" trims them.
    result.SubjectId = subject.trimmed() == QStringLiteral("0") ? QString() : subject;
    result.ConditionCode = condition.trimmed() == QStringLiteral("0") ? QString() : condition;

    QString path = pieces.value(0).trimmed().toLower();
    // Paths may be written either way; the last separator of either kind ends the folder.
    qsizetype separator = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (separator < 0 && !path.isEmpty() && !currentFolder.isEmpty()) {
        // A bare file name is looked for in the folder the program was started in.
        QString folder = QDir::cleanPath(currentFolder).toLower();
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        path = folder + QLatin1Char('/') + path;
        separator = path.lastIndexOf(QLatin1Char('/'));
    }
    result.ExperimentPath = path;
    if (separator < 0 || separator == path.size() - 1)
        return result; // no folder or no file name: nothing to run
    result.ExperimentTitle = path.mid(separator + 1);
    result.ExperimentFolder = path.left(separator);
    result.Valid = true;

    if (path.endsWith(QStringLiteral(".exp")))
        result.RunKind = Run::Experiment;
    else if (path.endsWith(QStringLiteral(".que")))
        result.RunKind = Run::Questionnaire;
    return result;
}

} // namespace runner::engine
