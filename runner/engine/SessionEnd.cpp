#include "runner/engine/SessionEnd.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"
#include "runner/engine/DataOutputServices.h"
#include "runner/engine/DeviceServices.h"
#include "runner/engine/ErrorTrap.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/ItemSequencer.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/SessionWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

namespace runner::engine {

using namespace platform::Msg;

namespace {

// Copies a file over another without ever leaving a half-written target.
bool replaceFileWithCopy(const QString &source, const QString &target)
{
    const QString from = platform::PathHelper::resolve(source);
    if (!QFile::exists(from))
        return false;
    const QString to = platform::PathHelper::resolve(target);
    const QString temporary = to + QStringLiteral(".copying");
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    QFile::remove(to);
    return QFile::rename(temporary, to);
}

void appendQuestionOrder(SessionState &s)
{
    QString folder = s.Identity.DataRoot + QStringLiteral("\\data\\byquestionnaire");
    MakeAndEnterFolder(folder, 0);
    const QString path = platform::PathHelper::join(platform::PathHelper::resolve(folder),
                                                    SessionEnd::QuestionOrderFileName(s.Preferences.StationCode));
    if (!platform::TextCodec::appendText(path, s.FileOrderText + s.ItemOrderText + QStringLiteral("\r\n")))
        throw RoutineError(RoutineError::PathNotFound, RoutineError::describe(RoutineError::PathNotFound));
}

void unloadSessionWindows(SessionWindow &window)
{
    SessionShell::instance().UnloadCodesDialog();
    window.UnloadSessionWindow();
}

} // namespace

QString SessionEnd::QuestionOrderFileName(const QString &stationCode)
{
    const QString code = stationCode.trimmed();
    return code.isEmpty() ? QStringLiteral("question_order.csv") : u"question_order " + code + u".csv";
}

void SessionEnd::Run(SessionWindow &window)
{
    SessionState &s = Session();
    SessionShell &shell = SessionShell::instance();
    DataOutputServices &output = DataOutputServices::instance();
    DeviceServices &devices = DeviceServices::instance();

    // An on-line rating window at the last position of the last questionnaire
    // would stay open for good; closing it here writes its rating file.
    if (s.OnLineRatingActive == -1) {
        ErrorTrap::run([&] {
            if (auto *form = dynamic_cast<ItemForm *>(window.itemSequencer().OnLineForm.data()))
                form->Unload();
        });
        window.itemSequencer().OnLineForm.clear();
        s.OnLineRatingActive = 0;
    }
    ErrorTrap::run([&] {
        if (s.CursorState == -1) {
            if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor)
                QGuiApplication::restoreOverrideCursor();
            s.CursorState = 1;
        }
    });
    if (s.QuestionnaireCount > 0) {
        ErrorTrap::run([&] {
            QString title = s.Identity.ExperimentTitle;
            title.chop(4);
            s.Identity.ExperimentTitle = title.replace(u' ', u'_');
        });
        ErrorTrap::run([&] { output.WriteDataByQuestionnaire(); });
        ErrorTrap::run([&] { appendQuestionOrder(s); });
        s.FileOrderText.clear();
        s.ItemOrderText.clear();
        ErrorTrap::run([&] { output.WriteDataByVariable(); });
        ErrorTrap::run([&] { s.FolderResult = MakeAndEnterFolder(s.Identity.ExperimentFolder, -1); });
    }
    if (s.ResponsesXLSActive == -1) {
        ErrorTrap::run([&] { output.UnloadResponsesXLS(); });
        s.ResponsesXLSActive = 0;
    }
    if (s.ProbeTaskActive == -1) {
        ErrorTrap::run([&] { devices.WriteProbeData(); });
        ErrorTrap::run([&] { devices.UnloadProbeWindow(); });
        s.ProbeTaskActive = 0;
    }
    if (!s.ComDump.isEmpty()) {
        ErrorTrap::run([&] { devices.SaveComDump(); });
        s.ComDump.clear();
    }
    if (!s.Preferences.ExitPassword.isEmpty())
        ErrorTrap::run([&] { shell.ShowPasswordWindow(); });
    ErrorTrap::run([&] { shell.LoadPreferences(QString()); });
    s.SystemKeysPrevious = 0; // nothing locks the task-switching keys here
    ErrorTrap::run([&] { shell.ReadLastExperiment(); });
    ErrorTrap::run([&] { shell.SetMainWindowState(s.Geometry.WindowState); });

    const QString message106 = s.Message(106);
    if (s.CommandLine.isEmpty() && !message106.isEmpty())
        s.Answer = platform::MsgBox(message106, OkOnly | Information, u"Participant " + s.Identity.SubjectId);
    ErrorTrap::run([] { ResetSession(); });
    ErrorTrap::run([&] { shell.SetStatusBarVisible(true); });

    if (s.AutoStartMode == -1 && s.PrematureEnd == -1) {
        s.Answer = platform::MsgBox(QStringLiteral("Would you like to undo any changes to the autostart file since "
                                                   "this session was ended prematurely?"),
                                    YesNo | Question, QStringLiteral("Reset Autostart File?"));
        if (s.Answer.toInt() == Yes) {
            const QString folder = platform::PathHelper::resolve(s.Identity.ExperimentFolder);
            replaceFileWithCopy(platform::PathHelper::join(folder, QStringLiteral("autostart_old.txt")),
                                platform::PathHelper::join(folder, QStringLiteral("autostart.txt")));
        }
    }
    s.PrematureEnd = 0;

    const bool startedWithCommandLine = !RunnerStartup::ProcessCommandLine().isEmpty();
    if (s.AutoStartMode == -1) {
        int answer = Yes;
        if (!message106.isEmpty())
            answer = platform::MsgBox(QStringLiteral("Begin next session?"), YesNo | Question, QString());
        s.Answer = answer;
        if (answer == Yes) {
            s.CommandLine.clear();
            s.AutoContinue = -1;
            unloadSessionWindows(window);
            // The next session starts once this one has unwound, so that a
            // day of automatic sessions does not pile up on the stack.
            QTimer::singleShot(0, QCoreApplication::instance(), [] { SessionShell::instance().mRunAgain_Click(1); });
            return;
        }
        if (startedWithCommandLine) {
            unloadSessionWindows(window);
            shell.EndProgram();
            return;
        }
        s.AutoContinue = 0;
    }
    unloadSessionWindows(window);
    if (startedWithCommandLine && s.AutoStartMode == 0)
        shell.EndProgram();
}

} // namespace runner::engine
