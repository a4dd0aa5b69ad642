// The program item window: its command-line rules, the start of a real
// program, the Continue lock, the time limit, the launch wait and the
// blinking bar, through whole sessions.
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ManualClock.h"
#include "support/ChildLauncher.h"
#include "support/SessionRig.h"

#include "platform/ProcessLauncher.h"
#include "runner/items/program/ProgramCommand.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/program/fExecutable.h"

#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

fExecutable *programWindow(const SessionRig &rig)
{
    return qobject_cast<fExecutable *>(rig.window());
}

void pressContinue(fExecutable *window)
{
    auto *button = window->Bar1()->findChild<QToolButton *>(u"Continue"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString startedWith(const SessionRig &rig)
{
    QFile file(rig.experimentFolder() + u"/started.txt"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : u"(not started)"_s;
}

} // namespace

class TestProgramItem : public QObject
{
    Q_OBJECT

private slots:
    void windowStyle_data();
    void windowStyle();
    void launcherGetsItsOneArgument();
    void realProgramAndTheContinueLock();
    void timeLimitEndsAfterTheLock();
    void launchWaitEndsAfterTenSecondsAndTheBarBlinks();
    void missingProgramIsReportedAndNotStored();
    void programWithoutItsExeIsFound();
    void keysIgnoredForVariablesMinusOne();
    void experimentLevelProgramGoesOnWithTheNextFile();
    void outsideExperimentProgramGetsScriptAndSubject();

private:
    // A session whose questionnaire starts with the program item, a scale after it.
    bool startItem(SessionRig &rig, const QString &file, const QString &parameters, const QString &subject = u"P7"_s);
};

bool TestProgramItem::startItem(SessionRig &rig, const QString &file, const QString &parameters, const QString &subject)
{
    ProgramWindows::Register(rig.factory);
    QFile::link(QStringLiteral(PROGRAM_ITEM_HELPER), rig.experimentFolder() + u"/helper.exe"_s);
    QVariantMap program{{u"FileName"_s, file}};
    if (!parameters.isEmpty())
        program.insert(u"Parameters"_s, parameters);
    rig.createQuestionnaire(u"run.que"_s,
                            {SessionRig::item(1, u"Executable"_s, u"task"_s, program),
                             SessionRig::item(2, u"Scale Response"_s, u"after"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"run.exp"_s, {SessionRig::entry(u"2"_s, 1, u"run.que"_s)});
    if (!rig.start(u"run.exp"_s, subject, u"2"_s))
        return false;
    // The program starts once the item's first frame is on the screen.
    QTest::qWaitFor(
        [&rig] {
            auto *window = qobject_cast<ItemWindow *>(rig.window());
            return !window || !window->onsetPending();
        },
        5000);
    return true;
}

void TestProgramItem::windowStyle_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("MAX") << u"MAX"_s << QString() << true << QStringList();
    QTest::newRow("data.txt max") << u"data.txt max"_s << u"data.txt"_s << true << QStringList{u"data.txt"_s};
    QTest::newRow("data.txt MAX") << u"data.txt MAX"_s << u"data.txt"_s << true << QStringList{u"data.txt"_s};
    QTest::newRow("maximum") << u"maximum"_s << u"maximum"_s << false << QStringList{u"maximum"_s};
    QTest::newRow("quoted argument") << u"\"my data.txt\" -x max"_s << u"\"my data.txt\" -x"_s << true
                                     << QStringList{u"my data.txt"_s, u"-x"_s};
    QTest::newRow("none") << QString() << QString() << false << QStringList();
}

void TestProgramItem::windowStyle()
{
    QFETCH(QString, parameters);
    QFETCH(QString, rest);
    QFETCH(bool, maximised);
    QFETCH(QStringList, arguments);
    bool max = !maximised;
    QCOMPARE(ProgramCommand::WindowStyle(parameters, max), rest);
    QCOMPARE(max, maximised);
    QCOMPARE(ProgramCommand::Arguments(rest), arguments);
}

void TestProgramItem::launcherGetsItsOneArgument()
{
    QCOMPARE(ProgramCommand::LauncherArgument(u"12"_s, u"2"_s, u"a b"_s), u"/12,2,a b,all"_s);
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    platform::ManualClock clock;
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"C:\\x\\ExecuteVEK.exe"_s, u"(ca b)"_s, u"12"_s));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, u"c:\\x\\executevek.exe"_s);
    QCOMPARE(launcher.started.at(0).arguments, QStringList{u"/12,2,a b,all"_s});
    QCOMPARE(Session().ProgramParameters, u"/12,2,a b,all"_s);
}

void TestProgramItem::realProgramAndTheContinueLock()
{
    ChildLauncher children;
    platform::ManualClock clock(100000);
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"helper.exe"_s, u"(cdata.txt max)"_s));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window);
    QCOMPARE(children.count(), 1);
    QTRY_COMPARE(startedWith(rig), u"data.txt\n"_s);

    clock.advance(4000);
    pressContinue(window);
    QVERIFY(window && !window->isUnloaded());
    clock.advance(2000);
    pressContinue(window);
    QTRY_VERIFY(rig.window() && rig.window()->objectName() == u"fScale"_s);
    const SessionState &s = Session();
    QCOMPARE(s.Responses(1, 1, 1).toString(), u"ok"_s);
    QCOMPARE(s.ResponseTimes(1, 1, 1), 6000);
}

void TestProgramItem::timeLimitEndsAfterTheLock()
{
    ChildLauncher children;
    platform::ManualClock clock(100000);
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"helper.exe"_s, u"(d2)"_s));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window);
    // No Continue button with a time limit; the limit waits for the lock.
    QVERIFY(!window->Bar1()->findChild<QToolButton *>(u"Continue"_s));
    clock.advance(4900);
    QTest::qWait(250);
    QVERIFY(window && !window->isUnloaded());
    clock.advance(101);
    QTRY_VERIFY(!window || window->isUnloaded());
    QCOMPARE(Session().Responses(1, 1, 1).toString(), u"ok"_s);
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 5001);
}

void TestProgramItem::launchWaitEndsAfterTenSecondsAndTheBarBlinks()
{
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    platform::ManualClock clock(100000);
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"helper.exe"_s, QString()));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window && window->launchWaitRunning());
    QTest::qWait(200);
    QVERIFY(!window->Label1()->isVisible());
    clock.advance(10001);
    QTRY_VERIFY(window->Label1()->isVisible());
    QCOMPARE(window->Label1()->text(), Session().Message(114));
    QVERIFY(!window->Label1()->text().isEmpty());
    QVERIFY(!window->launchWaitRunning());
    // The bar blinks every second until the participant's mouse comes back.
    QTRY_VERIFY_WITH_TIMEOUT(!window->Bar1()->isVisible(), 3000);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->Picture1(), &move);
    QVERIFY(!window->ToolbarBlinking());
    QTRY_VERIFY_WITH_TIMEOUT(window->Bar1()->isVisible(), 3000);
    QTest::qWait(1200);
    QVERIFY(window->Bar1()->isVisible());

    // An item that ends while the launch wait runs ends the wait too.
    clock.advance(1000);
    pressContinue(window);
    QTRY_VERIFY(!window);
}

void TestProgramItem::missingProgramIsReportedAndNotStored()
{
    ChildLauncher children;
    platform::ManualClock clock;
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"absent.exe"_s, QString()));
    QCOMPARE(rig.dialogs.prompts(),
             QStringList{u"The file 'absent.exe' was requested but not found.  This item will be skipped."_s});
    QCOMPARE(children.count(), 0);
    QVERIFY(rig.window() && rig.window()->objectName() == u"fScale"_s);
    QVERIFY(Session().Responses(1, 1, 1).toString().isEmpty());
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 0);
}

void TestProgramItem::programWithoutItsExeIsFound()
{
    ChildLauncher children;
    platform::ManualClock clock;
    SessionRig rig(&clock);
    QVERIFY(QFile::link(QStringLiteral(PROGRAM_ITEM_HELPER), rig.experimentFolder() + u"/tool"_s));
    QVERIFY(startItem(rig, u"Tool.exe"_s, u"(c--run)"_s));
    QVERIFY(programWindow(rig));
    QCOMPARE(children.count(), 1);
    QTRY_COMPARE(startedWith(rig), u"--run\n"_s);
    QVERIFY(rig.dialogs.shown().isEmpty());
}

void TestProgramItem::keysIgnoredForVariablesMinusOne()
{
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    platform::ManualClock clock;
    SessionRig rig(&clock);
    QVERIFY(startItem(rig, u"helper.exe"_s, u"(k-1)"_s));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window);
    clock.advance(6000);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(window && !window->isUnloaded());
    pressContinue(window); // the bar still works
    QTRY_VERIFY(!window);
}

void TestProgramItem::experimentLevelProgramGoesOnWithTheNextFile()
{
    ChildLauncher children;
    platform::ManualClock clock;
    SessionRig rig(&clock);
    ProgramWindows::Register(rig.factory);
    QVERIFY(QFile::link(QStringLiteral(PROGRAM_ITEM_HELPER), rig.experimentFolder() + u"/helper.exe"_s));
    QVariantMap program = SessionRig::entry(u"1"_s, 1, u"helper.exe"_s);
    program.insert(u"Parameters"_s, u"(cmax)"_s);
    rig.createQuestionnaire(u"after.que"_s,
                            {SessionRig::item(1, u"Scale Response"_s, u"after"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"run.exp"_s, {program, SessionRig::entry(u"1"_s, 2, u"after.que"_s)});
    QVERIFY(rig.start(u"run.exp"_s, u"P7"_s, u"1"_s));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window);
    QTRY_COMPARE(startedWith(rig), QString()); // started with no arguments at all
    clock.advance(300);
    QTest::keyClick(window, Qt::Key_Space); // refused: the lock holds the keys too
    QVERIFY(window && !window->isUnloaded());
    clock.advance(5000);
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(rig.window() && rig.window()->objectName() == u"fScale"_s);
}

void TestProgramItem::outsideExperimentProgramGetsScriptAndSubject()
{
    QCOMPARE(ProgramCommand::InquisitArguments(u"\"my task.exp\""_s, u"P7"_s),
             (QStringList{u"my task.exp"_s, u"P7"_s}));
    QCOMPARE(ProgramCommand::OpenCommandProgram(u"\"C:\\Program Files\\x\\inquisit.exe\" \"%1\""_s),
             u"C:\\Program Files\\x\\inquisit.exe"_s);

    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    platform::ManualClock clock;
    SessionRig rig(&clock);
    ProgramWindows::Register(rig.factory);
    rig.createQuestionnaire(u"run.que"_s,
                            {SessionRig::item(1, u"Inquisit Session"_s, u"inq"_s, {{u"FileName"_s, u"stroop.exp"_s}})});
    rig.createExperiment(u"run.exp"_s, {SessionRig::entry(u"1"_s, 1, u"run.que"_s)});
    QVERIFY(rig.start(u"run.exp"_s, u"P7"_s, u"1"_s));
    QPointer<fExecutable> window = programWindow(rig);
    QVERIFY(window);
    QTRY_VERIFY(!window->onsetPending());
    QCOMPARE(window->Label1()->text(), u"Please wait..."_s);
    QVERIFY(!window->Bar1()->findChild<QToolButton *>(u"Continue"_s));
    QVERIFY(window->InquisitTimer()->isActive());
    window->InquisitTimer()->setInterval(20); // its 3 s, shortened
    QTRY_COMPARE(launcher.started.size(), 1);
    QVERIFY(launcher.started.at(0).program.endsWith(u"inquisit.exe"_s));
    QCOMPARE(launcher.started.at(0).arguments, (QStringList{u"stroop.exp"_s, u"P7"_s}));
    QVERIFY(window->Bar1()->findChild<QToolButton *>(u"Continue"_s));
}

QTEST_MAIN(TestProgramItem)
#include "tst_programitem.moc"
