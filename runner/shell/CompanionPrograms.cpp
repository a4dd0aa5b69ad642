#include "runner/shell/CompanionPrograms.h"

#include "platform/DialogService.h"
#include "platform/InstanceLink.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/SessionState.h"
#include "runner/items/web/LibreOffice.h"

#include <QDir>
#include <QFileInfo>

namespace runner::shell {

using namespace Qt::StringLiterals;

namespace {

// The word processor that stands for Word and WordPerfect here.
const QStringList writerNames{u"lowriter"_s, u"libreoffice"_s, u"soffice"_s};
// Text editors that may show a data file the desktop has no program for.
const QStringList textEditors{u"gnome-text-editor"_s, u"gedit"_s,  u"kate"_s, u"mousepad"_s, u"pluma"_s, u"xed"_s,
                              u"featherpad"_s,        u"leafpad"_s};

QString programFile(const QString &relative)
{
    return QDir::cleanPath(platform::PathHelper::programFolder() + u'/' + relative);
}

} // namespace

QString CompanionPrograms::NotInstalledText(const QString &name, const QString &path)
{
    return name + u" is not installed: "_s + QDir::toNativeSeparators(path) + u" was not found."_s;
}

bool CompanionPrograms::startCompanion(const QString &name, const QStringList &candidates)
{
    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    for (const QString &candidate : candidates) {
        const QString program = launcher.findProgram(programFile(candidate));
        if (!program.isEmpty())
            return launcher.start(program, {}, QFileInfo(program).absolutePath());
    }
    platform::MsgBox(NotInstalledText(name, programFile(candidates.first())), platform::Msg::Exclamation);
    return false;
}

void CompanionPrograms::ExperimentEditor(const QString &linkName)
{
    platform::InstanceLink link(linkName.isEmpty() ? platform::InstanceLink::defaultServerName() : linkName);
    // An empty poke asks the running editor to show its main window.
    if (link.otherInstanceRunning() && link.SendCommand(QString()) == platform::InstanceLink::SendResult::Answered)
        return;
    startCompanion(u"The experiment editor Quillet"_s, {u"Quillet"_s, u"experiment editor/Quillet"_s});
}

void CompanionPrograms::MergeDataFiles()
{
    startCompanion(u"The merge tool Conflura"_s, {u"Conflura"_s, u"utilities/conflura/Conflura"_s});
}

void CompanionPrograms::LaunchExplorer()
{
    platform::ProcessLauncher::instance().openWithDesktop(QDir::currentPath());
}

void CompanionPrograms::OnLineTutorial()
{
    engine::OpenHelpTopic(u"tutorial.htm"_s);
}

void CompanionPrograms::ViewDataFile(bool spssInput)
{
    const QString title = spssInput ? u"Select SPSS input file to open"_s : u"Select data file to open"_s;
    const QString filter = spssInput
                               ? u"SPSS (*.sps)|*.sps|All files (*.*)|*.*|"_s
                               : u"Data (*.dat; *.txt; *.csv; *.sav)|*.dat;*.txt;*.csv;*.sav|All files (*.*)|*.*|"_s;
    const QString path = platform::DialogService::instance().GetOpenFileName(title, QString(), filter);
    if (path.isEmpty() || path.startsWith(u'*') || path.startsWith(u' '))
        return;
    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    if (launcher.openWithDesktop(path))
        return;
    for (const QString &name : textEditors) {
        const QString editor = launcher.findProgram(name);
        if (!editor.isEmpty() && launcher.start(editor, {path}, QDir::currentPath()))
            return;
    }
    platform::MsgBox(u"No program was found to open "_s + QDir::toNativeSeparators(path) + u"."_s,
                     platform::Msg::Exclamation);
}

QString CompanionPrograms::DocumentProgramName(const QString &extension)
{
    return extension.toLower() == u"wpd" ? u"WordPerfect"_s : u"Microsoft Word"_s;
}

bool CompanionPrograms::DocumentProgramFound(const QString &extension)
{
    // The document window converts through the LibreOffice it finds itself:
    // the check asks the same question.
    if (items::LibreOffice::installed())
        return true;
    const platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    const engine::PreferenceSet &prefs = engine::Session().Preferences;
    const QString location = (extension.toLower() == u"wpd" ? prefs.WordPerfectFolder : prefs.WordFolder).trimmed();
    if (location.isEmpty())
        return false;
    // The location is a program path, or the folder that holds one.
    const QString native = platform::PathHelper::toNative(location);
    QString found = launcher.findProgram(native);
    if (!found.isEmpty() && QFileInfo(found).isDir()) {
        const QString folder = found;
        found.clear();
        for (const QString &name : writerNames)
            if (found.isEmpty())
                found = launcher.findProgram(QDir(folder).filePath(name));
    }
    if (!found.isEmpty() && !QFileInfo(found).isDir())
        return true;
    platform::MsgBox(DocumentProgramName(extension) + u" can not be found. This item will be skipped."_s,
                     platform::Msg::Exclamation);
    return false;
}

} // namespace runner::shell
