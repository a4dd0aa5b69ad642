#include "platform/DialogService.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/SessionLauncher.h"
#include "runner/shell/fBlue.h"
#include "runner/shell/fCodes.h"
#include "support/RecordingSessionLauncher.h"
#include "support/ShellTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::shell;

using platform::ScriptedDialogService;
using shelltest::L;
namespace Msg = platform::Msg;

class TestCodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedCodesWithKeysAndClicks();
    void commandLineLocksCodes_data();
    void commandLineLocksCodes();
    void startListGivesCodes();
    void startListWithoutConditionLeavesCodesTyped();
    void verifySubject();
    void clearData();
    void disableClear();
    void dataRoot_data();
    void dataRoot();
    void readOnlyDataWarns();
    void closeBoxAbandonsRun();
    void codesTheFilesCannotHoldRefused_data();
    void codesTheFilesCannotHoldRefused();

private:
    std::unique_ptr<shelltest::ShellFixture> m_fixture;
    ScriptedDialogService *m_dialogs = nullptr;
    RecordingSessionLauncher *m_launcher = nullptr;
    std::unique_ptr<QTemporaryDir> m_experiment;
    std::unique_ptr<fBlue> m_main;

    fCodes *run()
    {
        m_main->mRunExperiment_Click();
        return m_main->CodesDialog();
    }
    template <typename T> static T *child(QWidget *window, const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }
};

void TestCodes::init()
{
    m_fixture = std::make_unique<shelltest::ShellFixture>();
    m_dialogs = &m_fixture->dialogs();
    m_launcher = &m_fixture->launcher();
    m_experiment = std::make_unique<QTemporaryDir>();
    m_main = std::make_unique<fBlue>();
    m_main->Load();
    m_main->ShowWindow();
    // A run already chosen, as the Run menu leaves it.
    SessionIdentity &id = Session().Identity;
    id.ExperimentFolder = m_experiment->path();
    id.ExperimentTitle = QStringLiteral("Mood.exp");
    id.ExperimentPath = m_experiment->filePath(id.ExperimentTitle);
    QVERIFY(shelltest::writeBytes(id.ExperimentPath, "x"));
    QDir::setCurrent(id.ExperimentFolder);
}

void TestCodes::cleanup()
{
    m_main.reset();
    m_fixture.reset();
}

void TestCodes::typedCodesWithKeysAndClicks()
{
    Session().Preferences.EditMode = true;
    fCodes *codes = run();
    QVERIFY(codes);
    QVERIFY(QTest::qWaitForWindowExposed(codes));
    QCOMPARE(codes->windowTitle(), QStringLiteral("Enter Codes"));
    QCOMPARE(m_launcher->sessionWindowLoads, 1);
    auto *subject = child<QLineEdit>(codes, "TextSubject");
    auto *condition = child<QLineEdit>(codes, "TextCondition");
    auto *edit = child<QCheckBox>(codes, "CheckEdit");
    QCOMPARE(subject->text(), QStringLiteral("1"));
    QCOMPARE(condition->text(), QStringLiteral("1"));
    QVERIFY(edit->isChecked());

    QTRY_VERIFY(subject->hasFocus());
    QTRY_COMPARE(subject->selectedText(), QStringLiteral("1")); // taking the focus selects to the end
    QTest::keyClicks(subject, QStringLiteral("007"));
    QTest::keyClick(subject, Qt::Key_Return);
    QTRY_VERIFY(condition->hasFocus());
    QVERIFY(m_launcher->conditions.isEmpty()); // Enter in the subject box only moves on
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(m_main->StatusPanel(3), QStringLiteral("Edit Off"));
    condition->setFocus();
    condition->selectAll();
    QTest::keyClicks(condition, QStringLiteral("B"));
    QTest::keyClick(condition, Qt::Key_Return);

    QCOMPARE(m_launcher->conditions, L({"B"}));
    const SessionState &state = Session();
    QCOMPARE(state.Identity.SubjectId, QStringLiteral("007"));
    QCOMPARE(state.Identity.ConditionCode, QStringLiteral("B"));
    QCOMPARE(state.Identity.DataRoot, m_experiment->path());
    QCOMPARE(state.Preferences.EditMode, false);
    QVERIFY(!codes->isVisible());
    QCOMPARE(m_main->StatusPanel(1), state.Identity.ExperimentPath);
    QCOMPARE(m_main->StatusPanel(2), QStringLiteral("Sub 007, Cond B"));
    QCOMPARE(state.Geometry.WindowState, qint16(2));
    QVERIFY(state.Geometry.Width > 0 && state.Geometry.Height > 0);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestCodes::commandLineLocksCodes_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("shown");
    QTest::newRow("both codes") << QStringLiteral("12") << QStringLiteral("3") << false;
    QTest::newRow("subject only") << QStringLiteral("12") << QString() << true;
}

void TestCodes::commandLineLocksCodes()
{
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QFETCH(bool, shown);
    SessionState &state = Session();
    state.CommandLine = state.Identity.ExperimentPath + QStringLiteral(",") + subject;
    state.Identity.SubjectId = subject;
    state.Identity.ConditionCode = condition;
    state.AutoContinue = -1;

    fCodes *codes = run();
    QCOMPARE(codes->isVisible(), shown);
    QVERIFY(!child<QPushButton>(codes, "cbData")->isEnabled());
    QVERIFY(!child<QCheckBox>(codes, "CheckEdit")->isEnabled());
    auto *subjectBox = child<QLineEdit>(codes, "TextSubject");
    QVERIFY(!subjectBox->isEnabled());
    QCOMPARE(subjectBox->text(), subject);
    if (shown) {
        QVERIFY(m_launcher->conditions.isEmpty());
        auto *conditionBox = child<QLineEdit>(codes, "TextCondition");
        QVERIFY(conditionBox->isEnabled());
        conditionBox->selectAll();
        QTest::keyClicks(conditionBox, QStringLiteral("4"));
        QTest::keyClick(conditionBox, Qt::Key_Enter);
    }
    QCOMPARE(m_launcher->conditions, L({shown ? "4" : "3"}));
    QCOMPARE(state.Identity.SubjectId, subject);
    QVERIFY(m_dialogs->shown().isEmpty()); // no question about a start list
}

void TestCodes::startListGivesCodes()
{
    QVERIFY(shelltest::writeBytes(m_experiment->filePath(QStringLiteral("autostart.txt")), "4,A*\r\n5,B\r\n"));
    fCodes *codes = run();
    QCOMPARE(m_dialogs->prompts(), L({"Use autostart file?"}));
    QVERIFY(!codes->isVisible());
    QCOMPARE(Session().AutoStartMode, qint16(-1));
    QCOMPARE(m_launcher->conditions, L({"B"}));
    QCOMPARE(Session().Identity.SubjectId, QStringLiteral("5"));
    QCOMPARE(m_main->StatusPanel(2), QStringLiteral("Sub 5, Cond B"));
}

void TestCodes::startListWithoutConditionLeavesCodesTyped()
{
    QVERIFY(
        shelltest::writeBytes(m_experiment->filePath(QStringLiteral("autostart.txt")), "Select Subject\r\n12,\r\n"));
    m_dialogs->queueAnswer(Msg::Yes);           // "Use autostart file?"
    m_dialogs->queueText(QStringLiteral("12")); // the participant's ID
    m_dialogs->queueAnswer(Msg::No);            // "Choose another?"
    fCodes *codes = run();
    QVERIFY(codes->isVisible());
    QCOMPARE(Session().AutoStartMode, qint16(0));
    auto *condition = child<QLineEdit>(codes, "TextCondition");
    condition->selectAll();
    QTest::keyClicks(condition, QStringLiteral("B"));
    QTest::keyClick(condition, Qt::Key_Return);
    QCOMPARE(m_launcher->conditions, L({"B"}));
    QCOMPARE(Session().Identity.SubjectId, QStringLiteral("12"));
    QCOMPARE(Session().Identity.ConditionCode, QStringLiteral("B"));
}

void TestCodes::verifySubject()
{
    QVERIFY(shelltest::writeBytes(m_experiment->filePath(QStringLiteral("verifysubject.txt")), ""));
    fCodes *codes = run();
    QVERIFY(codes->VerifySubjectId());
    auto *subject = child<QLineEdit>(codes, "TextSubject");
    subject->setText(QStringLiteral("21"));
    m_dialogs->queueText(QStringLiteral("12"));
    QTest::mouseClick(child<QPushButton>(codes, "bOK"), Qt::LeftButton);
    QCOMPARE(m_dialogs->shown().last().title, QStringLiteral("Verify"));
    QCOMPARE(m_dialogs->shown().last().prompt, QStringLiteral("Please re-enter Subject ID"));
    QVERIFY(codes->isVisible());
    QTRY_VERIFY(subject->hasFocus());
    QVERIFY(m_launcher->conditions.isEmpty());

    m_dialogs->queueText(QStringLiteral("21"));
    QTest::mouseClick(child<QPushButton>(codes, "bOK"), Qt::LeftButton);
    QCOMPARE(m_launcher->conditions, L({"1"}));
    QCOMPARE(Session().Identity.SubjectId, QStringLiteral("21"));
}

void TestCodes::clearData()
{
    fCodes *codes = run();
    auto *clear = child<QPushButton>(codes, "cbData");
    QVERIFY(clear->isEnabled());
    m_dialogs->queueAnswer(Msg::Cancel);
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(m_dialogs->prompts().value(0).startsWith(QStringLiteral("Sorvanta will destroy any existing files")));
    QCOMPARE(m_dialogs->shown().value(0).buttons(), int(Msg::OkCancel));
    QVERIFY(clear->isEnabled());
    m_dialogs->queueAnswer(Msg::Ok);
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(!clear->isEnabled());
}

void TestCodes::disableClear()
{
    Session().Settings.DisableClear = true;
    QVERIFY(!child<QPushButton>(run(), "cbData")->isEnabled());
}

void TestCodes::dataRoot_data()
{
    QTest::addColumn<QString>("alternate"); // "<tmp>" stands for a writable folder
    QTest::addColumn<QString>("root");      // "<tmp>", "<experiment>"
    QTest::addColumn<bool>("warned");
    QTest::newRow("experiment folder") << QString() << QStringLiteral("<experiment>") << false;
    QTest::newRow("alternate folder") << QStringLiteral("<tmp>") << QStringLiteral("<tmp>/Mood") << false;
    QTest::newRow("not a folder of this machine")
        << QStringLiteral("D:\\Data") << QStringLiteral("<experiment>") << true;
}

void TestCodes::dataRoot()
{
    QFETCH(QString, alternate);
    QFETCH(QString, root);
    QFETCH(bool, warned);
    QTemporaryDir tmp;
    Session().Preferences.AlternateDataFolder = QString(alternate).replace(QStringLiteral("<tmp>"), tmp.path());
    run();
    root.replace(QStringLiteral("<tmp>"), tmp.path()).replace(QStringLiteral("<experiment>"), m_experiment->path());
    QCOMPARE(Session().Identity.DataRoot, root);
    QVERIFY(QFileInfo(root).isDir());
    QCOMPARE(m_dialogs->shown().size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("Not a good thing"));
}

void TestCodes::readOnlyDataWarns()
{
    QDir(m_experiment->path()).mkpath(QStringLiteral("data/byquestionnaire"));
    const QString file = m_experiment->filePath(QStringLiteral("data/byquestionnaire/Mood.csv"));
    QVERIFY(shelltest::writeBytes(file, "a"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
    run();
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY(m_dialogs->prompts().first().startsWith(QStringLiteral("One or more files in your data folder")));
    QCOMPARE(m_launcher->sessionWindowLoads, 1); // the run goes on
}

void TestCodes::closeBoxAbandonsRun()
{
    fCodes *codes = run();
    QVERIFY(codes->isVisible());
    codes->close();
    QVERIFY(Session().Identity.ExperimentPath.isEmpty());
    QVERIFY(m_launcher->conditions.isEmpty());
    QVERIFY(m_main->isVisible()); // a run from the main window goes back to it
}

void TestCodes::codesTheFilesCannotHoldRefused_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("commandLine"); // both codes came with the command line
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("says");
    const QString lineBreak = QStringLiteral("line break");
    const QString codePage = QStringLiteral("Windows-1252");
    QTest::newRow("typed subject with a line feed")
        << QStringLiteral("7\n8") << QStringLiteral("1") << false << QStringLiteral("TextSubject") << lineBreak;
    QTest::newRow("typed condition with a carriage return")
        << QStringLiteral("7") << QStringLiteral("1\r") << false << QStringLiteral("TextCondition") << lineBreak;
    QTest::newRow("typed subject with a tab")
        << QStringLiteral("7\t8") << QStringLiteral("1") << false << QStringLiteral("TextSubject") << lineBreak;
    QTest::newRow("command-line subject with a line feed")
        << QStringLiteral("7\n8") << QStringLiteral("1") << true << QStringLiteral("TextSubject") << lineBreak;
    // Characters the data files' code page cannot hold would be stored as
    // "?": "S?Z" could be another participant's code.
    QTest::newRow("typed subject with a zero-width space")
        << QString::fromUtf16(u"S\u200BZ") << QStringLiteral("1") << false << QStringLiteral("TextSubject") << codePage;
    QTest::newRow("typed condition in Greek")
        << QStringLiteral("7") << QString::fromUtf16(u"\u03B1") << false << QStringLiteral("TextCondition") << codePage;
    QTest::newRow("command-line subject with a next-line control")
        << QString::fromUtf16(u"S\u00858") << QStringLiteral("1") << true << QStringLiteral("TextSubject") << codePage;
}

// A code with a control character would split the rows of the data files,
// one with a character outside their code page would be stored changed:
// refused with a message, the dialog stays (or comes up) for other codes.
void TestCodes::codesTheFilesCannotHoldRefused()
{
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QFETCH(bool, commandLine);
    QFETCH(QString, focus);
    QFETCH(QString, says);
    SessionState &state = Session();
    if (commandLine) {
        state.CommandLine = state.Identity.ExperimentPath + QStringLiteral(",x,") + condition;
        state.Identity.SubjectId = subject;
        state.Identity.ConditionCode = condition;
    }
    fCodes *codes = run();
    QVERIFY(codes);
    if (!commandLine) {
        QVERIFY(QTest::qWaitForWindowExposed(codes));
        child<QLineEdit>(codes, "TextSubject")->setText(subject);
        child<QLineEdit>(codes, "TextCondition")->setText(condition);
        QTest::mouseClick(child<QPushButton>(codes, "bOK"), Qt::LeftButton);
    }
    QVERIFY(m_launcher->conditions.isEmpty());
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY2(m_dialogs->prompts().first().contains(says), qPrintable(m_dialogs->prompts().first()));
    QCOMPARE(m_dialogs->shown().first().icon(), int(Msg::Exclamation));
    QTRY_VERIFY(codes->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(codes, qPrintable(focus)));
}

QTEST_MAIN(TestCodes)
#include "tst_codes.moc"
