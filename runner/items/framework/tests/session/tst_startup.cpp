#include "support/RoadFixture.h"

#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/fSplash.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

fSplash *splashWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<fSplash *>(widget); splash && splash->isVisible())
            return splash;
    return nullptr;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void commandLineStart_data();
    void commandLineStart();
    void commandLineWithoutRun();
    void interactiveStartClosesOnKey();
    void interactiveStartClosesAfterThreeSeconds();
};

void TestStartup::commandLineStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<qint16>("autoContinue");

    QTest::newRow("experiment with codes")
        << QStringList{u"Sorvanta"_s, u"\"/Lab/My Study.EXP\",12,3"_s} << "mRunExperiment_Click"
        << "12"
        << "3" << qint16(0);
    QTest::newRow("blank inside the path, unquoted")
        << QStringList{u"Sorvanta"_s, u"/lab/my"_s, u"study.exp,4"_s} << "mRunExperiment_Click"
        << "4"
        << "" << qint16(0);
    QTest::newRow("questionnaire, start list")
        << QStringList{u"Sorvanta"_s, u"/lab/q1.que"_s} << "mRunQuestionnaire_Click"
        << ""
        << "" << qint16(-1);
}

void TestStartup::commandLineStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, run);
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QFETCH(qint16, autoContinue);

    RoadFixture f;
    SessionState &s = Session();
    s.Identity = SessionIdentity{};
    s.ScreenWidth = 19200;
    s.ScreenHeight = 14400;
    RunnerStartup::Run(arguments);

    QCOMPARE(f.log.entries, (QStringList{u"LoadMainWindow"_s, u"SetMainWindowPlacement(1,1,19200,14400,2)"_s, run}));
    QCOMPARE(s.Identity.SubjectId, subject);
    QCOMPARE(s.Identity.ConditionCode, condition);
    QCOMPARE(s.AutoContinue, autoContinue);
    QCOMPARE(s.CursorState, qint16(1));
    QVERIFY(s.Identity.ExperimentPath.startsWith(u"/lab/"_s));
    QCOMPARE(s.Identity.ExperimentFolder, u"/lab"_s);
    QCOMPARE(RunnerStartup::ProcessCommandLine(), arguments.mid(1).join(u' '));
    QVERIFY(!splashWindow());
    RunnerStartup::SetProcessCommandLine(QString());
}

void TestStartup::commandLineWithoutRun()
{
    // An extension that runs nothing leaves the experimenter at the main window.
    RoadFixture f;
    RunnerStartup::Run({u"Sorvanta"_s, u"/lab/notes.txt,1,1"_s});
    QCOMPARE(f.log.entries.last(), u"ShowMainWindow"_s);
    QVERIFY(f.log.indexOf(u"mRunExperiment_Click"_s) < 0);
    RunnerStartup::SetProcessCommandLine(QString());
}

void TestStartup::interactiveStartClosesOnKey()
{
    RoadFixture f;
    RunnerStartup::Run({u"Sorvanta"_s});
    fSplash *splash = splashWindow();
    QVERIFY(splash);
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(splash->size(), QSize(475, 278));
    QVERIFY(f.log.indexOf(u"LoadMainWindow"_s) >= 0);
    QVERIFY(Session().CommandLine.isEmpty());
    QTest::keyClick(splash, Qt::Key_A);
    QCOMPARE(f.log.entries.last(), u"ShowMainWindow"_s);
    QTRY_VERIFY(!splashWindow());
}

void TestStartup::interactiveStartClosesAfterThreeSeconds()
{
    RoadFixture f;
    platform::Clock::setInstance(nullptr); // the splash waits on real time
    RunnerStartup::Run({u"Sorvanta"_s});
    QVERIFY(splashWindow());
    QTRY_VERIFY_WITH_TIMEOUT(f.log.indexOf(u"ShowMainWindow"_s) >= 0, 2500); // shown after 1 s
    QVERIFY(splashWindow());
    QTRY_VERIFY_WITH_TIMEOUT(!splashWindow(), 4000);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
