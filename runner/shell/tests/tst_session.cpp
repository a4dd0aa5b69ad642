#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/TextCodec.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionHooks.h"
#include "runner/engine/SessionState.h"
#include "runner/items/choice/ChoiceWindows.h"
#include "runner/items/framework/testing/ScriptedItemWindowFactory.h"
#include "runner/output/SessionDataOutput.h"
#include "runner/shell/EngineSessionLauncher.h"
#include "runner/shell/RunnerShell.h"
#include "runner/shell/fBlue.h"
#include "runner/shell/fCodes.h"
#include "support/ShellTestSupport.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
using namespace runner::shell;
namespace output = runner::output;

using shelltest::L;

// A whole session as the experimenter starts it: the main window, Run, the
// experiment chosen in the file dialog, the codes typed into the codes
// dialog, every item answered, message 106, and back at the main window.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sessionFromTheMainWindow();
    void automaticSessionsFromTheStartList();
    void itemsAnsweredWithKeys();
    void singleQuestionnaireSession();
    void startListGivenBackAfterAnEarlyEnd();
    void commandLineRunOfTheSample();
    void commandLineCodesRefused_data();
    void commandLineCodesRefused();
    void timings();

private:
    void copySample(const QString &to);
    fCodes *runFromMenu(const QString &experiment);

    std::unique_ptr<shelltest::ShellFixture> m_fixture;
    std::unique_ptr<ScriptedItemWindowFactory> m_windows;
    std::unique_ptr<EngineSessionLauncher> m_launcher;
    std::unique_ptr<RunnerShell> m_shell;
    std::unique_ptr<output::SessionDataOutput> m_output;
    std::unique_ptr<QTemporaryDir> m_study;
};

void TestSession::init()
{
    m_fixture = std::make_unique<shelltest::ShellFixture>();
    m_windows = std::make_unique<ScriptedItemWindowFactory>();
    m_launcher = std::make_unique<EngineSessionLauncher>(m_windows.get());
    SessionLauncher::setInstance(m_launcher.get());
    m_shell = std::make_unique<RunnerShell>();
    SessionShell::setInstance(m_shell.get());
    m_output = std::make_unique<output::SessionDataOutput>();
    DataOutputServices::setInstance(m_output.get());
    m_study = std::make_unique<QTemporaryDir>();
    copySample(m_study->path());
    // Message 106 comes from the installed message file.
    m_shell->ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell->mainWindow()));
}

void TestSession::cleanup()
{
    SessionShell::setInstance(nullptr);
    DataOutputServices::setInstance(nullptr);
    SessionLauncher::setInstance(nullptr);
    m_shell.reset();
    m_output.reset();
    m_windows.reset();
    m_fixture.reset();
}

void TestSession::copySample(const QString &to)
{
    const QDir sample(QStringLiteral(SUITE_OUTPUT_DIR "/examples/sample"));
    QVERIFY2(sample.exists(QStringLiteral("sample.exp")), "the sample experiment is built with the project");
    for (const QString &name : sample.entryList(QDir::Files))
        QVERIFY(QFile::copy(sample.filePath(name), QDir(to).filePath(name)));
}

fCodes *TestSession::runFromMenu(const QString &experiment)
{
    m_fixture->dialogs().queueText(experiment);
    fBlue *main = m_shell->mainWindow();
    main->activateWindow();
    main->action(QStringLiteral("mRunExperiment"))->trigger();
    return main->CodesDialog();
}

void TestSession::sessionFromTheMainWindow()
{
    const QString experiment = QDir(m_study->path()).filePath(QStringLiteral("sample.exp"));
    fCodes *codes = runFromMenu(experiment);
    QVERIFY(codes);
    QVERIFY(QTest::qWaitForWindowExposed(codes));

    auto *subject = codes->findChild<QLineEdit *>(QStringLiteral("TextSubject"));
    auto *condition = codes->findChild<QLineEdit *>(QStringLiteral("TextCondition"));
    QTRY_VERIFY(subject->hasFocus());
    QTRY_COMPARE(subject->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(subject, QStringLiteral("31"));
    QTest::keyClick(subject, Qt::Key_Return);
    QTRY_VERIFY(condition->hasFocus());
    condition->selectAll();
    QTest::keyClicks(condition, QStringLiteral("2"));
    QTest::keyClick(condition, Qt::Key_Return);

    // The session runs to its end; its last box is message 106 for the participant.
    const QString thanks = Session().Message(106);
    QVERIFY(!thanks.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->dialogs().prompts().contains(thanks), 10000);
    const auto shown = m_fixture->dialogs().shown();
    QCOMPARE(shown.last().title, QStringLiteral("Participant 31"));

    // Condition 2: the activities, the mood items, then the picture.
    QCOMPARE(m_windows->loadedNames().first(), QStringLiteral("today"));
    QVERIFY(m_windows->loadedNames().contains(QStringLiteral("pleasant")));
    QVERIFY(m_windows->loadedNames().last().contains(QStringLiteral("sunrise")));

    fBlue *main = m_shell->mainWindow();
    QTRY_VERIFY(!main->CodesDialog());
    QVERIFY(main->isVisible());
    QVERIFY(Session().Identity.ExperimentPath.isEmpty());
    QCOMPARE(main->action(QStringLiteral("mRunAgain1"))->text(), experiment);
    QVERIFY(main->action(QStringLiteral("mRunAgain1"))->isVisible());
    QCOMPARE(main->StatusPanel(2), QStringLiteral("Sub 31, Cond 2"));
    QStringList order;
    QVERIFY(platform::TextCodec::readLines(
        QDir(m_study->path()).filePath(QStringLiteral("data/byquestionnaire/question_order.csv")), order));
    QVERIFY(order.value(0).startsWith(QStringLiteral("31,2,")));
    const QDir data(QDir(m_study->path()).filePath(QStringLiteral("data")));
    QStringList rows;
    QVERIFY(platform::TextCodec::readLines(data.filePath(QStringLiteral("byquestionnaire/sample.csv")), rows));
    QCOMPARE(rows.size(), 2); // header and this session
    QVERIFY(rows[1].contains(QStringLiteral("31")));
    QVERIFY(data.exists(QStringLiteral("byvariablename/sample.csv")));
}

// The rating scales and multiple-response items of the sample in their real
// windows, answered as a participant does: a number key for a scale point,
// a number key and Space for a multiple response. (The picture's window is
// a stand-in.)
void TestSession::itemsAnsweredWithKeys()
{
    m_windows = std::make_unique<ScriptedItemWindowFactory>(L({"fImage"}));
    ChoiceWindows::Register(*m_windows);
    m_launcher = std::make_unique<EngineSessionLauncher>(m_windows.get());
    SessionLauncher::setInstance(m_launcher.get());
    platform::ManualClock clock(100000);
    platform::ScopedClock useClock(&clock);

    const QString experiment = QDir(m_study->path()).filePath(QStringLiteral("sample.exp"));
    fCodes *codes = runFromMenu(experiment);
    QVERIFY(codes);
    auto *subject = codes->findChild<QLineEdit *>(QStringLiteral("TextSubject"));
    QTRY_COMPARE(subject->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(subject, QStringLiteral("44"));
    QTest::keyClick(subject, Qt::Key_Return);
    auto *condition = codes->findChild<QLineEdit *>(QStringLiteral("TextCondition"));
    QTest::keyClick(condition, Qt::Key_Return);

    const QString thanks = Session().Message(106);
    QStringList answered;
    QElapsedTimer limit;
    limit.start();
    while (!m_fixture->dialogs().prompts().contains(thanks) && limit.elapsed() < 20000) {
        QTest::qWait(20);
        auto *window = qobject_cast<QWidget *>(Session().CurrentItemForm.data());
        if (!window || !window->isVisible())
            continue;
        const QString form = window->objectName();
        clock.advance(300);
        if (form == QLatin1String("fScale")) {
            answered << form;
            QTest::keyClick(window, Qt::Key_4);
        } else if (form == QLatin1String("fMultResp")) {
            answered << form;
            QTest::keyClick(window, Qt::Key_2);
            clock.advance(300);
            QTest::keyClick(window, Qt::Key_Space);
        }
    }
    QVERIFY(m_fixture->dialogs().prompts().contains(thanks));
    QCOMPARE(m_fixture->dialogs().shown().last().title, QStringLiteral("Participant 44"));
    QCOMPARE(answered.count(QStringLiteral("fScale")), 5);
    QCOMPARE(answered.count(QStringLiteral("fMultResp")), 2);

    // Back at the main window, whose Run menu now offers this run again.
    fBlue *main = m_shell->mainWindow();
    QTRY_VERIFY(!main->CodesDialog());
    QVERIFY(main->isVisible());
    QCOMPARE(main->action(QStringLiteral("mRunAgain1"))->text(), experiment);
    QVERIFY(main->action(QStringLiteral("mRunAgain1"))->isVisible());

    const QDir data(QDir(m_study->path()).filePath(QStringLiteral("data")));
    QStringList rows;
    QVERIFY(platform::TextCodec::readLines(data.filePath(QStringLiteral("byquestionnaire/sample.csv")), rows));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[1].startsWith(QStringLiteral("\"44\"")) || rows[1].startsWith(QStringLiteral("44")));
    QVERIFY(rows[1].contains(QStringLiteral(",4,")) || rows[1].contains(QStringLiteral(",\"4\",")));
    QStringList byVariable;
    QVERIFY(platform::TextCodec::readLines(data.filePath(QStringLiteral("byvariablename/sample.csv")), byVariable));
    QCOMPARE(byVariable.size(), 2);
}

// One questionnaire run on its own: the generated experiment beside it
// names it, and the session runs it to its data.
void TestSession::singleQuestionnaireSession()
{
    const QString questionnaire = QDir(m_study->path()).filePath(QStringLiteral("mood.que"));
    m_fixture->dialogs().queueText(questionnaire);
    fBlue *main = m_shell->mainWindow();
    main->action(QStringLiteral("mRunQuestionnaire"))->trigger();
    fCodes *codes = main->CodesDialog();
    QVERIFY(codes);
    QTRY_VERIFY(codes->isVisible());
    auto *subject = codes->findChild<QLineEdit *>(QStringLiteral("TextSubject"));
    subject->selectAll();
    QTest::keyClicks(subject, QStringLiteral("5"));
    QTest::keyClick(subject, Qt::Key_Return);
    QTest::keyClick(codes->findChild<QLineEdit *>(QStringLiteral("TextCondition")), Qt::Key_Return);

    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->dialogs().prompts().contains(Session().Message(106)), 10000);
    QVERIFY(!m_windows->loadedNames().isEmpty());
    const QString generated = QDir(m_study->path()).filePath(QStringLiteral("mood_que.exp"));
    QTRY_VERIFY(!main->CodesDialog());
    QCOMPARE(main->action(QStringLiteral("mRunAgain1"))->text(), generated);
    QStringList rows;
    QVERIFY(platform::TextCodec::readLines(
        QDir(m_study->path()).filePath(QStringLiteral("data/byquestionnaire/mood_que.csv")), rows));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[1].startsWith(QStringLiteral("\"5\"")) || rows[1].startsWith(QStringLiteral("5")));
}

void TestSession::automaticSessionsFromTheStartList()
{
    const QString experiment = QDir(m_study->path()).filePath(QStringLiteral("sample.exp"));
    QVERIFY(shelltest::writeBytes(QDir(m_study->path()).filePath(QStringLiteral("autostart.txt")), "8,1\r\n9,2\r\n"));
    platform::ScriptedDialogService &dialogs = m_fixture->dialogs();
    dialogs.queueAnswer(platform::Msg::Yes); // "Use autostart file?"
    dialogs.queueAnswer(platform::Msg::Ok);  // message 106
    dialogs.queueAnswer(platform::Msg::Yes); // "Begin next session?"
    dialogs.queueAnswer(platform::Msg::Ok);  // message 106
    dialogs.queueAnswer(platform::Msg::No);  // "Begin next session?"
    runFromMenu(experiment);

    QTRY_VERIFY_WITH_TIMEOUT(dialogs.prompts().count(QStringLiteral("Begin next session?")) == 2, 20000);
    QCOMPARE(dialogs.prompts().count(QStringLiteral("Use autostart file?")), 1);
    QCOMPARE(shelltest::readBytes(QDir(m_study->path()).filePath(QStringLiteral("autostart.txt"))),
             QByteArray("8,1*\r\n9,2*\r\n\r\n"));
    QStringList order;
    QVERIFY(platform::TextCodec::readLines(
        QDir(m_study->path()).filePath(QStringLiteral("data/byquestionnaire/question_order.csv")), order));
    QCOMPARE(order.filter(QRegularExpression(QStringLiteral("^8,1,"))).isEmpty(), false);
    QCOMPARE(order.filter(QRegularExpression(QStringLiteral("^9,2,"))).isEmpty(), false);
    QTRY_VERIFY(!m_shell->mainWindow()->CodesDialog());
}

void TestSession::startListGivenBackAfterAnEarlyEnd()
{
    const QString list = QDir(m_study->path()).filePath(QStringLiteral("autostart.txt"));
    QVERIFY(shelltest::writeBytes(list, "8,1\r\n9,2\r\n"));
    platform::ScriptedDialogService &dialogs = m_fixture->dialogs();
    dialogs.queueAnswer(platform::Msg::Yes); // "Use autostart file?"
    dialogs.queueAnswer(platform::Msg::Ok);  // message 106
    dialogs.queueAnswer(platform::Msg::Yes); // "Reset Autostart File?"
    dialogs.queueAnswer(platform::Msg::No);  // "Begin next session?"
    m_windows->answerAtOnce = false;
    runFromMenu(QDir(m_study->path()).filePath(QStringLiteral("sample.exp")));
    QTRY_VERIFY(m_windows->current() && m_windows->current()->isVisible());
    QCOMPARE(shelltest::readBytes(list), QByteArray("8,1*\r\n9,2\r\n\r\n"));

    // The experimenter ends the session early: Ctrl+Alt with the right arrow.
    QTest::keyClick(m_windows->current(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.prompts().contains(QStringLiteral("Begin next session?")), 10000);
    QVERIFY(dialogs.prompts().contains(QStringLiteral(
        "Would you like to undo any changes to the autostart file since this session was ended prematurely?")));
    QCOMPARE(shelltest::readBytes(list), QByteArray("8,1\r\n9,2\r\n")); // the pair is given back
    QTRY_VERIFY(!m_shell->mainWindow()->CodesDialog());
}

// What the README's run command does: the sample experiment named on the
// command line, codes typed into the dialog over the main window.
void TestSession::commandLineRunOfTheSample()
{
    fBlue *main = m_shell->mainWindow();
    main->hide();
    const QString experiment = QDir(m_study->path()).filePath(QStringLiteral("sample.exp"));
    RunnerStartup::SetProcessCommandLine(experiment);
    Session().CommandLine = experiment;
    m_shell->SetMainWindowPlacement(1, 1, 14400, 10800, 2);
    RunnerStartup::StartCommandLineRun();

    fCodes *codes = main->CodesDialog();
    QVERIFY(codes);
    QTRY_VERIFY(codes->isVisible());
    QVERIFY(main->isVisible());
    QVERIFY(main->isMaximized());
    QCOMPARE(Session().Identity.ExperimentPath, experiment);
    auto *condition = codes->findChild<QLineEdit *>(QStringLiteral("TextCondition"));
    QTest::keyClick(condition, Qt::Key_Return);

    // A command-line run without the start list ends the program after its session.
    QTRY_VERIFY_WITH_TIMEOUT(!main->isVisible(), 10000);
    QVERIFY(QFileInfo::exists(QDir(m_study->path()).filePath(QStringLiteral("data/byquestionnaire/sample.csv"))));
    RunnerStartup::SetProcessCommandLine(QString());
}

void TestSession::commandLineCodesRefused_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("line break in the subject")
        << QStringLiteral(",7\n8,1") << QStringLiteral("The subject ID contains a line break");
    // Stored as "S?8", the code could be another participant's.
    QTest::newRow("next-line control in the subject")
        << QString::fromUtf16(u",S\u00858,1")
        << QStringLiteral("The subject ID contains a character that the data files cannot hold");
    QTest::newRow("zero-width space in the condition")
        << QString::fromUtf16(u",S8,1\u200B")
        << QStringLiteral("The condition contains a character that the data files cannot hold");
}

// A code with a line break would split the rows of the data files, one with
// a character outside their code page would be stored changed: the command
// line starts no run, says why, and leaves the main window.
void TestSession::commandLineCodesRefused()
{
    QFETCH(QString, codes);
    QFETCH(QString, refusal);
    fBlue *main = m_shell->mainWindow();
    main->hide();
    const QString experiment = QDir(m_study->path()).filePath(QStringLiteral("sample.exp"));
    const QString commandLine = experiment + codes;
    RunnerStartup::SetProcessCommandLine(commandLine);
    Session().CommandLine = commandLine;
    RunnerStartup::StartCommandLineRun();

    QCOMPARE(m_fixture->dialogs().shown().size(), 1);
    QVERIFY2(m_fixture->dialogs().prompts().first().startsWith(refusal),
             qPrintable(m_fixture->dialogs().prompts().first()));
    QVERIFY(!main->CodesDialog() || !main->CodesDialog()->isVisible());
    QVERIFY(Session().Identity.SubjectId.isEmpty());
    QTRY_VERIFY(main->isVisible());
    QVERIFY(!QFileInfo::exists(QDir(m_study->path()).filePath(QStringLiteral("data"))));
    RunnerStartup::SetProcessCommandLine(QString());
}

// Not a pass/fail test: reports how long the experimenter waits.
void TestSession::timings()
{
    QElapsedTimer clock;
    clock.start();
    RunnerShell fresh;
    fresh.ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(fresh.mainWindow()));
    const qint64 shown = clock.elapsed();

    m_windows->answerAtOnce = false;
    fCodes *codes = runFromMenu(QDir(m_study->path()).filePath(QStringLiteral("sample.exp")));
    QVERIFY(codes);
    auto *condition = codes->findChild<QLineEdit *>(QStringLiteral("TextCondition"));
    clock.restart();
    QTest::keyClick(condition, Qt::Key_Return);
    QTRY_VERIFY(m_windows->current() && m_windows->current()->isVisible());
    const qint64 firstItem = clock.elapsed();
    qInfo("main window load to shown: %lld ms; codes OK to first item shown: %lld ms", shown, firstItem);
    m_windows->current()->Answer({});
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
