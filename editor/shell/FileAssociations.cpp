#include "editor/shell/FileAssociations.h"

#include "platform/FileAccess.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace editor {

const QString FileAssociations::ExperimentMimeType = QStringLiteral("application/x-sorvanta-experiment");
const QString FileAssociations::QuestionnaireMimeType = QStringLiteral("application/x-sorvanta-questionnaire");

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::FileAccess::replaceWith(path, content);
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QString FileAssociations::defaultDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString FileAssociations::openCommand(const QString &executablePath)
{
    QString quoted;
    for (const QChar c : executablePath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The desktop entry format escapes backslashes once more in string values.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

void FileAssociations::RegisterFileTypes(const QString &editorFolder, const QString &executablePath,
                                         const QString &dataHome)
{
    const QString home = dataHome.isEmpty() ? defaultDataHome() : dataHome;
    const bool marker = QFileInfo::exists(QDir(editorFolder).filePath(QStringLiteral("inquisit.txt")));
    const QString icons = QDir(editorFolder).filePath(QStringLiteral("icons"));
    if (!marker)
        registerType(home, QStringLiteral("Sorvanta.Experiment"), QStringLiteral("Sorvanta Experiment"),
                     ExperimentMimeType, QStringLiteral("exp"), executablePath,
                     QDir(icons).filePath(QStringLiteral("experiment.svg")));
    registerType(home, QStringLiteral("Sorvanta.Questionnaire"), QStringLiteral("Sorvanta Questionnaire"),
                 QuestionnaireMimeType, QStringLiteral("que"), executablePath,
                 QDir(icons).filePath(QStringLiteral("questionnaire.svg")));

    // Refresh the desktop's caches when the tools are there; not waited for.
    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    const QString mimeTool = launcher.findProgram(QStringLiteral("update-mime-database"));
    if (!mimeTool.isEmpty())
        launcher.start(mimeTool, {QDir(home).filePath(QStringLiteral("mime"))});
    const QString desktopTool = launcher.findProgram(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty())
        launcher.start(desktopTool, {QDir(home).filePath(QStringLiteral("applications"))});
}

void FileAssociations::registerType(const QString &dataHome, const QString &progId, const QString &description,
                                    const QString &mimeType, const QString &extension, const QString &executablePath,
                                    const QString &iconPath)
{
    const QString mimeXml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
        mimeType + QStringLiteral("\">\n    <comment>") + xmlEscaped(description) +
        QStringLiteral("</comment>\n    <glob pattern=\"*.") + extension +
        QStringLiteral("\" case-sensitive=\"false\"/>\n  </mime-type>\n</mime-info>\n");
    writeFile(QDir(dataHome).filePath(QStringLiteral("mime/packages/") + progId + QStringLiteral(".xml")),
              mimeXml.toUtf8());

    const QString desktop = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + description +
                            QStringLiteral("\nComment=Sorvanta Experiment Editor\nExec=") +
                            openCommand(executablePath) + QStringLiteral("\nIcon=") + iconPath +
                            QStringLiteral("\nMimeType=") + mimeType +
                            QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
    const QString desktopFile = progId + QStringLiteral(".desktop");
    writeFile(QDir(dataHome).filePath(QStringLiteral("applications/") + desktopFile), desktop.toUtf8());
    setDefaultApplication(dataHome, mimeType, desktopFile);
}

void FileAssociations::setDefaultApplication(const QString &dataHome, const QString &mimeType,
                                             const QString &desktopFile)
{
    // Other programs' lines of the list are kept; only this type's default changes.
    const QString path = QDir(dataHome).filePath(QStringLiteral("applications/mimeapps.list"));
    QStringList lines;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString section = QStringLiteral("[Default Applications]");
    const QString entry = mimeType + QLatin1Char('=') + desktopFile;
    qsizetype sectionAt = lines.indexOf(section);
    if (sectionAt < 0) {
        lines.append(section);
        sectionAt = lines.size() - 1;
    }
    qsizetype end = sectionAt + 1;
    while (end < lines.size() && !lines.at(end).startsWith(QLatin1Char('[')))
        ++end;
    bool replaced = false;
    for (qsizetype i = sectionAt + 1; i < end; ++i) {
        if (lines.at(i).startsWith(mimeType + QLatin1Char('='))) {
            lines[i] = entry;
            replaced = true;
        }
    }
    if (!replaced)
        lines.insert(end, entry);
    writeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace editor
