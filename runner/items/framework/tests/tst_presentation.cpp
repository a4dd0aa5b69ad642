// Onsets and input times as every item window takes them: the onset when the
// display server drew the window's frame, response times from the input
// event's own timestamp, however late the runner gets to either. The display
// server is a stand-in on the manual clock: its round trip takes time, its
// clock runs apart, its answers may come late.
#include "platform/testing/ManualClock.h"
#include "support/FrameworkFixture.h"
#include "support/StandInDisplay.h"
#include "support/TestItemWindow.h"

#include "platform/ui/DisplayServer.h"
#include "runner/items/framework/ItemPresentation.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

// A key stamped by the display server, sent to the item window itself.
void pressStamped(QWidget *window, Qt::Key key, ulong timestamp)
{
    const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(u'0' + (key - Qt::Key_0))) : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(window, &press);
}

// A window with a probe that AfterOnset fills with the onset it saw. It asks
// for a native window of its own, as windows with a surface of their own do:
// its first frame is that of a new window.
class OnsetProbeWindow : public TestItemWindow
{
public:
    explicit OnsetProbeWindow(bool ownWindow = true)
    {
        if (ownWindow)
            setAttribute(Qt::WA_NativeWindow);
    }
    void Load() override
    {
        TestItemWindow::Load();
        AfterOnset([this] { seenOnset = Session().ItemOnsetTime; });
    }
    void takeOnsetAgain() { TakeOnset(); }
    std::optional<std::uint32_t> seenOnset;
};

// How an answer reaches the item window.
enum class Path { ServerKey, ServerClick, PostedKey };

} // namespace

class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void onsetIsTheFrameTakenByTheServer_data();
    void onsetIsTheFrameTakenByTheServer();
    void onsetOfAWindowOnScreenIsTakenAtOnce();
    void nothingRunsForAWindowUnloadedBeforeItsFrame();
    void windowNeverExposedStillGetsItsOnset();
    void responseTimeFromTheEventTimestamp_data();
    void responseTimeFromTheEventTimestamp();
    void responseTimeFromTheEventHoweverLateItIsHandled_data();
    void responseTimeFromTheEventHoweverLateItIsHandled();
    void locksCountFromThePresentedOnset();
    void pictureWithoutSuccessorGoesWithTheEventLoop();
    void itemChangeOnTheStageIsOneFrame();
    void itemChangeOnTheStageIsTheFrameHoweverLateTheRunnerAsks();
    void windowWithASurfaceOfItsOwnStaysAWindow();
};

void TestPresentation::onsetIsTheFrameTakenByTheServer_data()
{
    QTest::addColumn<std::optional<std::int32_t>>("serverAhead");
    QTest::addColumn<bool>("frameStamps");
    QTest::addColumn<std::uint32_t>("askDelay"); // the runner runs again this late after its frame
    QTest::addColumn<std::uint32_t>("replyDelay");
    QTest::addColumn<std::uint32_t>("expected"); // from the show
    // The frame goes out 20 ms after the show. A server without a clock of
    // its own: the round trip (3 ms) then the runner's clock. A server with
    // one: its reading behind the frame, though the reply comes 4 ms late.
    // A server that records its drawing: the frame's own time, however late
    // the runner asks and the answer comes.
    const std::optional<std::int32_t> none;
    QTest::newRow("round trip") << none << false << 0u << 4u << 23u;
    QTest::newRow("server clock ahead") << std::optional<std::int32_t>(250000) << false << 0u << 4u << 20u;
    QTest::newRow("server clock behind") << std::optional<std::int32_t>(-40000) << false << 0u << 4u << 20u;
    QTest::newRow("frame stamp, answer late") << std::optional<std::int32_t>(250000) << true << 0u << 40u << 20u;
    QTest::newRow("frame stamp, runner late to ask") << std::optional<std::int32_t>(-40000) << true << 25u << 4u << 20u;
}

void TestPresentation::onsetIsTheFrameTakenByTheServer()
{
    QFETCH(std::optional<std::int32_t>, serverAhead);
    QFETCH(bool, frameStamps);
    QFETCH(std::uint32_t, askDelay);
    QFETCH(std::uint32_t, replyDelay);
    QFETCH(std::uint32_t, expected);
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.roundTripMs = 3;
    display.serverAheadMs = serverAhead;
    display.frameStamps = frameStamps;
    // Without frame stamps, the log says so once in the session, naming the item.
    if (!frameStamps)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^fTestItem, item 1 \\(v1\\): its onset is the "
                                                           u"display server's clock read after the frame"_s));
    {
        // The session's first frame relates the clocks, on a quiet server.
        QPointer<OnsetProbeWindow> first = new OnsetProbeWindow;
        first->Load();
        QTRY_VERIFY(first->seenOnset);
        first->Unload();
    }
    display.askDelayMs = askDelay;
    display.replyDelayMs = replyDelay;
    QPointer<OnsetProbeWindow> window = new OnsetProbeWindow;
    const std::uint32_t shownAt = f.clock.milliseconds();
    window->Load();
    // Until the frame is out the onset is the show time, and nothing that
    // counts from the onset has started.
    QCOMPARE(Session().ItemOnsetTime, shownAt);
    QVERIFY(!window->seenOnset);
    f.clock.advance(20); // laying out, painting, the expose on its way
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->seenOnset);
    QCOMPARE(Session().ItemOnsetTime, shownAt + expected);
    QCOMPARE(*window->seenOnset, shownAt + expected);
    window->Unload();
}

void TestPresentation::onsetOfAWindowOnScreenIsTakenAtOnce()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    QPointer<OnsetProbeWindow> window = new OnsetProbeWindow;
    window->Load();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->seenOnset);
    // A new picture on a window already shown (an onset delay over, the next
    // thought): flushed and handed over in the call.
    f.clock.advance(700);
    display.roundTripMs = 2;
    window->question->setText(QStringLiteral("the wording appears"));
    window->takeOnsetAgain();
    QCOMPARE(Session().ItemOnsetTime, f.clock.milliseconds());
    QCOMPARE(Session().ItemOnsetTime, *window->seenOnset + 702);
    window->Unload();
}

void TestPresentation::nothingRunsForAWindowUnloadedBeforeItsFrame()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    QPointer<OnsetProbeWindow> window = new OnsetProbeWindow;
    window->Load();
    const std::uint32_t shownAt = Session().ItemOnsetTime;
    window->Unload();
    f.clock.advance(50);
    QTRY_VERIFY(!window);
    // The late frame of a window that is gone writes no onset over the next item's.
    QCOMPARE(Session().ItemOnsetTime, shownAt);
}

void TestPresentation::windowNeverExposedStillGetsItsOnset()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    QPointer<OnsetProbeWindow> window = new OnsetProbeWindow;
    window->setAttribute(Qt::WA_DontShowOnScreen); // shown, but no frame ever reaches a screen
    window->Load();
    f.clock.advance(40);
    // Its item must still start its time limit and be able to end.
    QTRY_VERIFY_WITH_TIMEOUT(window->seenOnset, 5000);
    QCOMPARE(*window->seenOnset, f.clock.milliseconds());
    window->Unload();
}

void TestPresentation::responseTimeFromTheEventTimestamp_data()
{
    QTest::addColumn<std::optional<std::int32_t>>("serverAhead");
    QTest::addColumn<qint64>("stampFromOnset"); // the key's server stamp, from the onset on the server's clock
    QTest::addColumn<bool>("noStamp");
    QTest::addColumn<qint32>("expected");
    QTest::addColumn<QString>("logged"); // the log's one line of the session, naming the item

    const std::optional<std::int32_t> none;
    // The key was pressed 412 ms after the onset and handled 30 ms later.
    QTest::newRow("server clock ahead") << std::optional<std::int32_t>(5000000) << qint64(412) << false << 412
                                        << QString();
    QTest::newRow("server clock behind") << std::optional<std::int32_t>(-90000) << qint64(412) << false << 412
                                         << QString();
    QTest::newRow("same clock") << std::optional<std::int32_t>(0) << qint64(412) << false << 412 << QString();
    QTest::newRow("no timestamp: handling time") << std::optional<std::int32_t>(0) << qint64(412) << true << 442
                                                 << QStringLiteral("an input event carries no timestamp");
    QTest::newRow("no server clock: handling time")
        << none << qint64(412) << false << 442 << QStringLiteral("the display server's clock cannot be read");
    QTest::newRow("stamp of another clock: handling time")
        << std::optional<std::int32_t>(0) << qint64(-3600000) << false << 442
        << QStringLiteral("an input event's timestamp is not of the display server's clock");
}

void TestPresentation::responseTimeFromTheEventTimestamp()
{
    QFETCH(std::optional<std::int32_t>, serverAhead);
    QFETCH(qint64, stampFromOnset);
    QFETCH(bool, noStamp);
    QFETCH(qint32, expected);
    QFETCH(QString, logged);
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = serverAhead;
    display.frameStamps = true;
    auto *window = new TestItemWindow;
    window->Load();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const std::uint32_t onset = Session().ItemOnsetTime;
    f.clock.advance(442);
    const qint64 serverOnset = qint64(onset) + serverAhead.value_or(0);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^fTestItem, item 1 \\(v1\\): "_s + logged));
    pressStamped(window, Qt::Key_3, noStamp ? 0 : ulong(std::uint32_t(serverOnset + stampFromOnset)));
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().ResponseTimes(1, Session().CurrentItem, 1), expected);
    QCOMPARE(Session().ResponseStamp, onset + std::uint32_t(expected));
}

void TestPresentation::responseTimeFromTheEventHoweverLateItIsHandled_data()
{
    QTest::addColumn<int>("path");
    // The answer is given 412 ms after the onset (on the server's clock) and
    // reaches the window 250 ms later, after the event loop has run in between.
    QTest::newRow("key through the display server") << int(Path::ServerKey);
    QTest::newRow("click on Continue through the display server") << int(Path::ServerClick);
    QTest::newRow("key posted to the window") << int(Path::PostedKey);
}

void TestPresentation::responseTimeFromTheEventHoweverLateItIsHandled()
{
    QFETCH(int, path);
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = -25000;
    display.frameStamps = true;
    QPointer<TestItemWindow> window = new TestItemWindow;
    window->Load();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const std::uint32_t onset = Session().ItemOnsetTime;
    const ulong answered = display.server() + 412;
    f.clock.advance(412 + 250);
    // The runner was busy: the event loop ran other work first.
    QCoreApplication::processEvents();
    switch (Path(path)) {
    case Path::ServerKey:
        serverKey(window, Qt::Key_3, answered);
        break;
    case Path::ServerClick: {
        QToolButton *button = window->Bar1()->button(QStringLiteral("Continue"));
        QVERIFY(button);
        serverClick(button, answered - 90, answered); // Continue acts as the button is let go
        break;
    }
    case Path::PostedKey: {
        auto *press = new QKeyEvent(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        press->setTimestamp(answered);
        QCoreApplication::postEvent(window, press);
        QCoreApplication::processEvents();
        break;
    }
    }
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 412);
    QCOMPARE(Session().ResponseStamp, onset + 412);
    // Once its delivery is over, no event is being handled any more.
    QVERIFY(!ItemPresentation::instance().HandledInputTime());
    QCOMPARE(ItemPresentation::instance().InputEventTime(), f.clock.milliseconds());
}

void TestPresentation::locksCountFromThePresentedOnset()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = 0;
    f.item(2).GoBackOk = true;
    f.present(2);
    auto *window = new TestItemWindow;
    window->Load();
    f.clock.advance(150); // the first frame is late
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const std::uint32_t onset = Session().ItemOnsetTime;
    QCOMPARE(onset, 100150u);
    // Space acts from 200 ms after the onset the participant saw, judged
    // by the key's own time, however late it is handled.
    f.clock.advance(400);
    pressStamped(window, Qt::Key_Space, onset + 199);
    QVERIFY(!window->isUnloaded());
    pressStamped(window, Qt::Key_Space, onset + 200);
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().ResponseTimes(1, 2, 1), 200);
}

void TestPresentation::pictureWithoutSuccessorGoesWithTheEventLoop()
{
    FrameworkFixture f;
    QPointer<TestItemWindow> first = new TestItemWindow;
    first->Load();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // An item that ends with no next item window: the picture goes when the
    // event loop comes round.
    QTest::keyClick(first, Qt::Key_2);
    QVERIFY(first->isUnloaded());
    QVERIFY(first->isVisible());
    QTRY_VERIFY(!first);
}

void TestPresentation::itemChangeOnTheStageIsOneFrame()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = 0;
    display.roundTripMs = 3;
    Session().Geometry.Left = 150;
    Session().Geometry.Top = 300;
    QPointer<OnsetProbeWindow> first = new OnsetProbeWindow(false);
    first->Load();
    QVERIFY(ItemPresentation::IsHosted(first));
    QWidget *stage = first->window();
    QVERIFY(stage != first.data());
    QCOMPARE(stage->geometry(), QRect(10, 20, 640, 480));
    QCOMPARE(first->geometry(), QRect(0, 0, 640, 480));
    // The stage's own first frame is that of a new window.
    QVERIFY(!first->seenOnset);
    f.clock.advance(30);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTRY_VERIFY(first->seenOnset);
    QCOMPARE(*first->seenOnset, 100030u);

    // The answer ends the item and the next one follows in the same call,
    // as the sequencer does: the picture before stays until the next one is
    // painted over it, which goes to the server at once.
    f.clock.advance(400);
    first->Unload();
    QVERIFY(first->isVisible());
    QPointer<OnsetProbeWindow> second = new OnsetProbeWindow(false);
    second->Load();
    QCOMPARE(second->window(), stage);
    QVERIFY(second->seenOnset);
    QCOMPARE(*second->seenOnset, 100430u);
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible() && stage->isVisible());
    QTRY_VERIFY(!first);

    // With its last item gone, the stage goes too.
    second->Unload();
    QTRY_VERIFY(!second);
    QVERIFY(stage->isHidden());
}

void TestPresentation::itemChangeOnTheStageIsTheFrameHoweverLateTheRunnerAsks()
{
    FrameworkFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = 7000;
    display.frameStamps = true;
    QPointer<OnsetProbeWindow> first = new OnsetProbeWindow(false);
    first->Load();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTRY_VERIFY(first->seenOnset);
    // The runner is run again 30 ms after it flushed the next item's frame,
    // and the answer takes 9 ms more: the onset is the frame's.
    f.clock.advance(400);
    display.askDelayMs = 30;
    display.replyDelayMs = 9;
    first->Unload();
    QPointer<OnsetProbeWindow> second = new OnsetProbeWindow(false);
    const std::uint32_t flushedAt = f.clock.milliseconds();
    second->Load();
    QVERIFY(second->seenOnset);
    QCOMPARE(*second->seenOnset, flushedAt);
    QVERIFY(f.clock.milliseconds() >= flushedAt + 39);
    second->Unload();
}

void TestPresentation::windowWithASurfaceOfItsOwnStaysAWindow()
{
    FrameworkFixture f;
    Session().Geometry.Left = 150;
    Session().Geometry.Top = 300;
    QPointer<TestItemWindow> window = new TestItemWindow;
    auto *surface = new QWidget(window->Picture1());
    surface->setAttribute(Qt::WA_NativeWindow);
    window->Load();
    QVERIFY(!ItemPresentation::IsHosted(window));
    QVERIFY(window->isWindow());
    QCOMPARE(window->geometry(), QRect(10, 20, 640, 480));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Keys still reach it and answer.
    QTest::keyClick(window, Qt::Key_4);
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().Responses(1, 1, 1), QVariant(4));
    QTRY_VERIFY(!window);
}

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
