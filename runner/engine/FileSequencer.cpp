#include "runner/engine/FileSequencer.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "runner/engine/ErrorTrap.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/ItemSequencer.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/QuestionnaireReader.h"
#include "runner/engine/ResponseStore.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionEnd.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/SessionWindow.h"
#include "runner/engine/TextFunctions.h"
#include "runner/engine/WindowInputs.h"

#include <QTime>
#include <QTimer>

namespace runner::engine {

using platform::Msg::Exclamation;
using platform::Msg::Information;
using platform::Msg::OkOnly;

namespace {

const QString AppPathsKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\");

// A randomisation order is a text holding a whole number.
int orderNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw RoutineError::typeMismatch();
    return int(NumberRules::ToInt32(value));
}

FileEntry &fileEntry(int index)
{
    SessionState &s = Session();
    if (index < 0 || index >= s.FileList.size())
        throw RoutineError::subscript();
    return s.FileList[index];
}

QString registryPath(const QString &program)
{
    return ReadRegistryValue(RegistryRoot::LocalMachine, AppPathsKey + program, QStringLiteral("Path"), QString())
        .toString();
}

bool endsWithSeparator(const QString &folder)
{
    return folder.endsWith(u'\\') || folder.endsWith(u'/');
}

// A program named by a folder (possibly empty) and a file name, as a path of
// this platform; without a folder the program is looked for on PATH.
QString programPath(const QString &folderAndName, const QString &name)
{
    if (folderAndName == name) {
        const QString found = platform::ProcessLauncher::instance().findProgram(name);
        return found.isEmpty() ? name : found;
    }
    return platform::PathHelper::resolve(folderAndName);
}

QString fileNotFoundText(const QString &file)
{
    return u"The file '" + platform::PathHelper::toNative(file) +
           u"' was requested but not found.  This item will be skipped.";
}

// "ok" with its response time in the current item's response column, the
// answer of an item run by an outside program. A column the stores do not
// reach is a subscript error, as the stores' own index would raise.
void storeProgramAnswer(qint32 responseTime)
{
    const SessionState &s = Session();
    if (!ResponseStore::store(s.CurrentQuestionnaire, s.CurrentItem, s.ResponseColumn, QStringLiteral("ok"),
                              responseTime))
        throw RoutineError::subscript();
}

const QString WordMissingText = QStringLiteral(
    "A Word document has been requested, but Word can not be found. If you have Word on this machine, make "
    "sure the path is entered correctly under 'Preferences->Edit Current Preferences->Files' from the main "
    "menu.");

} // namespace

QString FileSequencer::TimeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

void FileSequencer::NextFile()
{
    // A file that is skipped (missing, unrecognised, no Word) calls NextFile
    // again; looping here keeps a long run of such files off the stack.
    while (onePass() == Pass::Again) {
    }
}

FileSequencer::Pass FileSequencer::onePass()
{
    SessionState &s = Session();
    if (s.CountdownShown == -1)
        ErrorTrap::run([] { SessionShell::instance().UnloadCountdownWindow(); });
    ErrorTrap::run([&] { s.FolderResult = MakeAndEnterFolder(s.Identity.ExperimentFolder, -1); });
    s.FileStep = qint16(s.FileStep + 1);
    if (s.FileStep <= s.FileCount)
        ErrorTrap::run([&] {
            s.CurrentFileEntry =
                NumberRules::ToInt16(orderNumber(fileEntry(orderNumber(fileEntry(s.FileStep).BGR2)).WGR2));
        });
    if (s.FileStep > s.FileCount) {
        SessionEnd::Run(m_window);
        return Pass::Handed;
    }

    FileEntry *entry = nullptr;
    if (!ErrorTrap::run([&] { entry = &fileEntry(s.CurrentFileEntry); }))
        return Pass::Handed;

    s.CurrentExtension = entry->File.right(3).toLower();
    const QString &ext = s.CurrentExtension;
    if (ext != u"exe" && ext != u"htm" && ext != u"tml" && FileExists(entry->File) == 0) {
        platform::MsgBox(fileNotFoundText(entry->File), OkOnly | Information, QStringLiteral("File not found"));
        RunnerStartup::NoteRunFailure();
        return Pass::Again;
    }

    if (s.FileOrderText.isEmpty())
        s.FileOrderText =
            s.Identity.subject().csvField() + u',' + s.Identity.condition().csvField() + u',' + TimeOfDay();
    s.FileOrderText += u',' + CsvField(entry->File);
    if (ext == u"que")
        s.ItemOrderText += QStringLiteral("\r\n") + s.Identity.subject().csvField() + u',' +
                           s.Identity.condition().csvField() + u',' + TimeOfDay() + u',' + CsvField(entry->File);
    if (ext == u"exe" || ext == u"csv") {
        // The words that steer the item windows' mouse cursor never reach a program.
        entry->ComLinePar = RemoveAll(QStringLiteral("-mouse"), entry->ComLinePar);
        entry->ComLinePar = RemoveAll(QStringLiteral("+mouse"), entry->ComLinePar);
    }
    return dispatch(*entry);
}

FileSequencer::Pass FileSequencer::dispatch(FileEntry &entry)
{
    SessionState &s = Session();
    const QString &ext = s.CurrentExtension;
    auto load = [&](const QString &form) { return m_window.LoadForm(form) ? Pass::Handed : Pass::Again; };

    if (ext == u"bmp" || ext == u"jpg" || ext == u"gif") {
        WindowInputs::Image(entry);
        return load(QStringLiteral("fImage"));
    }
    if (ext == u"htm" || ext == u"tml") {
        WindowInputs::Page(entry);
        return load(QStringLiteral("fHtml"));
    }
    if (ext == u"wav" || ext == u"mp3") {
        s.SoundFile = entry.File;
        return load(QStringLiteral("fSound"));
    }
    if (ext == u"exe") {
        WindowInputs::Program(entry);
        return load(QStringLiteral("fExecutable"));
    }
    if (ext == u"pps") {
        s.SlideShowFile = entry.File;
        PowerPoint();
        return Pass::Handed;
    }
    if (ext == u"doc" || ext == u"wpd") {
        if (s.DocumentProgramAvailable == -1) {
            WindowInputs::Document(entry);
            return load(QStringLiteral("fDocument"));
        }
        platform::MsgBox(WordMissingText, OkOnly | Exclamation, QString());
        return Pass::Again;
    }
    static const QStringList movies = {QStringLiteral("avi"), QStringLiteral("mov"), QStringLiteral("mpg"),
                                       QStringLiteral("mpv"), QStringLiteral("mpa"), QStringLiteral("asf"),
                                       QStringLiteral("peg"), QStringLiteral("wmv"), QStringLiteral(".rm"),
                                       QStringLiteral(".ra"), QStringLiteral(".qt")};
    if (movies.contains(ext)) {
        WindowInputs::Movie(entry);
        return load(QStringLiteral("fMovie"));
    }
    if (ext == u"csv")
        return StartTimingProgram(entry.File, entry.ComLinePar, false) ? Pass::Handed : Pass::Again;
    if (ext == u"que") {
        s.CurrentQuestionnaireFile = entry.File;
        s.QuestionnaireStartTime = platform::timeGetTime();
        if (entry.Duration < 0)
            ErrorTrap::run([] { SessionShell::instance().LoadCountdownWindow(); });
        m_window.PlayBackgroundSound(entry.BS.FileName);
        ErrorTrap::run([] { ReadQuestionnaire(); });
        return Pass::Handed;
    }
    platform::MsgBox(u"Current file type is defined in the experiment as '" + entry.File +
                         u".'  This file is not recognized as a valid file type.  To fix this, edit the current "
                         u"experiment file and be sure that all files have valid three-letter extensions.  See "
                         u"help for details.",
                     OkOnly | Information, QString());
    return Pass::Again;
}

bool FileSequencer::StartTimingProgram(const QString &file, const QString &comLinePar, bool itemLevel)
{
    SessionState &s = Session();
    QString folder = registryPath(QStringLiteral("tachyra.exe"));
    if (!folder.isEmpty() && !endsWithSeparator(folder))
        folder += u'\\';
    const QString launcher = programPath(folder + QStringLiteral("executevek.exe"), QStringLiteral("executevek.exe"));

    platform::SettingsStore::SaveSetting(QStringLiteral("executeVEK"), QStringLiteral("Settings"),
                                         QStringLiteral("Running"), QStringLiteral("True"));
    m_window.TachyraTimer()->start();

    // A drive path (or an absolute path of this platform) goes as it stands.
    const bool absolute =
        file.mid(1, 1) == u":" || platform::PathHelper::isAbsolute(platform::PathHelper::toNative(file));
    const QString separator = s.Identity.ExperimentFolder.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
    const QString prefix = absolute ? QString() : s.Identity.ExperimentFolder + separator;
    QString tail = QStringLiteral(",all");
    if (itemLevel) {
        s.ItemOnsetTime = platform::timeGetTime();
        if (!comLinePar.isEmpty())
            tail = u',' + comLinePar;
    }
    // The codes and the file travel as the one argument the launcher expects,
    // never through a shell.
    const QString argument =
        u'/' + s.Identity.SubjectId + u',' + s.Identity.ConditionCode + u',' + prefix + file + tail;
    if (platform::ProcessLauncher::instance().start(launcher, {argument}, QString()))
        return true;

    // The launcher is missing: say so and go on instead of polling for a
    // program that never ran.
    m_window.TachyraTimer()->stop();
    ErrorTrap::show(QString::number(RoutineError::FileNotFound) + u' ' +
                    RoutineError::describe(RoutineError::FileNotFound));
    return false;
}

QString FileSequencer::InquisitProgramPath()
{
    QString folder = registryPath(QStringLiteral("Inquisit.exe"));
    if (!folder.isEmpty())
        folder += u'\\';
    return folder + QStringLiteral("inquisit.exe");
}

void FileSequencer::TachyraTimer_Timer()
{
    SessionState &s = Session();
    const QString running = platform::SettingsStore::GetSetting(
        QStringLiteral("executeVEK"), QStringLiteral("Settings"), QStringLiteral("Running"), QStringLiteral("True"));
    if (running != u"False")
        return;
    m_window.TachyraTimer()->stop();
    if (s.CurrentItem <= 0) {
        m_window.NextFile();
        return;
    }
    ErrorTrap::run([&] {
        storeProgramAnswer(ResponseStore::sinceOnset(platform::timeGetTime()));
        s.SkipTarget = ItemSequencer::Item(s.CurrentItem).SkipTo;
    });
    m_window.NextQuestion();
}

void FileSequencer::PowerPoint()
{
    SessionState &s = Session();
    const QString file = s.SlideShowFile;
    if (FileExists(file) == 0) {
        platform::MsgBox(fileNotFoundText(file), OkOnly | Information, QString());
        continueAfterSlideShow(false);
        return;
    }
    // The slide show runs in the office suite's presentation mode; its
    // process ends with the show, which is what the session waits for.
    auto &launcher = platform::ProcessLauncher::instance();
    QString program = launcher.findProgram(QStringLiteral("soffice"));
    if (program.isEmpty())
        program = launcher.findProgram(QStringLiteral("libreoffice"));
    s.ItemOnsetTime = platform::timeGetTime();
    const int exitCode =
        program.isEmpty()
            ? -1
            : launcher.startAndWait(program, {QStringLiteral("--show"), platform::PathHelper::resolve(file)}, -1,
                                    QString());
    if (exitCode == -1) {
        platform::MsgBox(QStringLiteral("A PowerPoint presentation was requested, but PowerPoint was not found.  If "
                                        "PowerPoint is installed, be sure that the .pps file extention is associated "
                                        "with PowerPoint. See View->Options->File Types in Explorer for more details."),
                         OkOnly | Information, QString());
        continueAfterSlideShow(false);
        return;
    }
    s.ResponseStamp = platform::timeGetTime();
    continueAfterSlideShow(true);
    m_window.SendToBack();
}

void FileSequencer::continueAfterSlideShow(bool stored)
{
    SessionState &s = Session();
    if (s.CurrentItem <= 0) {
        m_window.NextFile();
        return;
    }
    if (stored)
        ErrorTrap::run([&] {
            storeProgramAnswer(ResponseStore::stampedTime());
            s.SkipTarget = ItemSequencer::Item(s.CurrentItem).SkipTo;
        });
    m_window.NextQuestion();
}

void FileSequencer::WriteCurrentSubjectInfo()
{
    const SessionState &s = Session();
    const QStringList lines = {
        u"Subject   " + s.Identity.subject().oneLine(),
        u"Condition " + s.Identity.condition().oneLine(),
        QString(),
        QStringLiteral("This information is written at the beginning of every experimental run."),
        QStringLiteral("The purpose of this information is to allow other programs running at the"),
        QStringLiteral("same time to access subject and condition IDs."),
        QString(),
        QStringLiteral("The value for each variable always begins in the 11th column."),
    };
    const QString path = platform::PathHelper::programPath(QStringLiteral("\\CurrentSubjectInfo.txt"));
    if (!platform::TextCodec::writeLines(path, lines))
        throw RoutineError(RoutineError::PathNotFound, RoutineError::describe(RoutineError::PathNotFound));
}

} // namespace runner::engine
