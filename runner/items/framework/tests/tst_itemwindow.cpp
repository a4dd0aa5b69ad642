// The item-window contract, through a small window built on the base.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "runner/items/framework/ItemButtonBar.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

class TestItemWindowContract : public QObject
{
    Q_OBJECT

private slots:
    void loadOrder();
    void mediaSources_data();
    void mediaSources();
    void answerStoredAtCurrentCell_data();
    void answerStoredAtCurrentCell();
    void referencesEmptyWhenWindowGoes();
    void unloadsBeforeTheSequencer();
    void experimentLevelWindowCallsNextFile();
    void continueButtonEndsItem();
    void goBackButton();
    void spaceWaitsForOnsetAndButton();
    void rightArrowGoesToExperimenterKeys();
    void keysIgnoredWithVariablesMinusOne();
};

void TestItemWindowContract::loadOrder()
{
    FrameworkFixture f;
    f.present(2);
    f.item(2).BG.FileName = QStringLiteral("back.jpg");
    auto *window = new TestItemWindow;
    window->Load();
    QCOMPARE(window->steps, (QStringList{QStringLiteral("Prepare:active"), QStringLiteral("Media:active"),
                                         QStringLiteral("Toolbar:active"), QStringLiteral("Place:active"),
                                         QStringLiteral("Shown:active")}));
    QCOMPARE(Session().CurrentItemForm.data(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(Session().ItemOnsetTime, f.clock.milliseconds());
    // StartItemMedia: picture, sound, video, in that order, from the item.
    QCOMPARE(f.services.calls,
             (QStringList{QStringLiteral("ShowBackgroundFile(back.jpg,0,0,0,0)"),
                          QStringLiteral("PlayBackgroundSound(none)"), QStringLiteral("PlayItemVideo")}));
    QCOMPARE(window->question->text(), QStringLiteral("Question 2"));
    window->Unload();
}

void TestItemWindowContract::mediaSources_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("probe");
    QTest::addColumn<bool>("probeWindow");
    QTest::addColumn<QStringList>("calls");
    const QString fileBack = QStringLiteral("ShowBackgroundFile(file.jpg,1,2,3,4)");
    const QString itemBack = QStringLiteral("ShowBackgroundFile(item.htm,5,6,0,0)");
    const QString fileSound = QStringLiteral("PlayBackgroundSound(file.wav)");
    const QString itemSound = QStringLiteral("PlayBackgroundSound(none)");
    const QString video = QStringLiteral("PlayItemVideo");
    QTest::newRow("file level, never probes") << 0 << 3 << true << QStringList{fileBack, fileSound, video};
    QTest::newRow("item with probe set 3")
        << 2 << 3 << true << QStringList{itemBack, itemSound, video, QStringLiteral("StartProbe(3)")};
    QTest::newRow("probe window not loaded") << 2 << 3 << false << QStringList{itemBack, itemSound, video};
    QTest::newRow("probe set 0") << 2 << 0 << true << QStringList{itemBack, itemSound, video};
}

void TestItemWindowContract::mediaSources()
{
    QFETCH(int, item);
    QFETCH(int, probe);
    QFETCH(bool, probeWindow);
    QFETCH(QStringList, calls);
    FrameworkFixture f;
    FileEntry &entry = Session().FileList[1];
    entry.BG = {QStringLiteral("file.jpg"), 2, 1, 3, 4};
    entry.BS.FileName = QStringLiteral("file.wav");
    for (int i = 1; i <= 5; ++i) {
        f.item(i).BG = {QStringLiteral("item.htm"), 6, 5, 0, 0};
        f.item(i).Probe = qint16(probe);
    }
    Session().ProbeTaskActive = probeWindow ? -1 : 0;
    if (item == 0)
        f.presentFile();
    else
        f.present(item);
    TestItemWindow window;
    window.SetActiveItemForm();
    ItemWindow::StartItemMedia();
    QCOMPARE(f.services.calls, calls);
}

void TestItemWindowContract::answerStoredAtCurrentCell_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::newRow("item 1, column 1, point 3") << 1 << 1 << 3;
    QTest::newRow("item 4, column 2, point 5") << 4 << 2 << 5;
}

void TestItemWindowContract::answerStoredAtCurrentCell()
{
    QFETCH(int, item);
    QFETCH(int, column);
    QFETCH(int, key);
    FrameworkFixture f(5, 3);
    f.present(item);
    Session().ResponseColumn = qint16(column);
    f.item(item).Skip[key] = QStringLiteral("v5");
    auto *window = new TestItemWindow;
    window->Load();
    f.clock.advance(1234);
    QTest::keyClick(window, char('0' + key));
    QCOMPARE(Session().Responses(1, item, column).toInt(), key);
    QCOMPARE(Session().ResponseTimes(1, item, column), 1234);
    QCOMPARE(Session().ResponseStamp, Session().ItemOnsetTime + 1234);
    QCOMPARE(Session().SkipTarget, QStringLiteral("v5"));
    // No other cell was touched.
    for (int i = 0; i <= 5; ++i)
        for (int c = 0; c <= 3; ++c)
            if (i != item || c != column)
                QVERIFY(!Session().Responses(1, i, c).isValid());
}

void TestItemWindowContract::referencesEmptyWhenWindowGoes()
{
    FrameworkFixture f;
    QPointer<TestItemWindow> window = new TestItemWindow;
    window->Load();
    QCOMPARE(Session().ActiveItemForm.data(), window.data());
    QCOMPARE(Session().CurrentItemForm.data(), window.data());
    window->Unload();
    // Unloading schedules the deletion; the references empty when it happens.
    QVERIFY(window);
    QTRY_VERIFY(!window);
    QVERIFY(Session().ActiveItemForm.isNull());
    QVERIFY(Session().CurrentItemForm.isNull());
}

void TestItemWindowContract::unloadsBeforeTheSequencer()
{
    FrameworkFixture f;
    QPointer<TestItemWindow> window = new TestItemWindow;
    QPointer<TestItemWindow> next;
    bool aliveAtCall = false, unloadRan = false, unloadedAtCall = false, oldShownUnderNext = false;
    QStringList callsAtCall;
    f.services.onNextQuestion = [&] {
        callsAtCall = f.services.calls;
        aliveAtCall = bool(window);
        unloadRan = window && window->unloadHandlerRan;
        unloadedAtCall = window && window->isUnloaded();
        // The sequencer loads the next item: its window is mapped while the
        // old picture still stands, which goes right after.
        oldShownUnderNext = window && window->isVisible();
        next = new TestItemWindow;
        next->Load();
    };
    window->Load();
    QTest::keyClick(window, '2');
    QCOMPARE(callsAtCall.mid(callsAtCall.size() - 2),
             (QStringList{QStringLiteral("ShowSessionWindow"), QStringLiteral("NextQuestion")}));
    QVERIFY(aliveAtCall); // never deleted inside its own handler
    QVERIFY(unloadRan);
    QVERIFY(unloadedAtCall);
    QVERIFY(oldShownUnderNext);
    QVERIFY(next && next->isVisible());
    QVERIFY(window && !window->isVisible());
    QTRY_VERIFY(!window);
    next->Unload();
    QTRY_VERIFY(!next);
}

void TestItemWindowContract::experimentLevelWindowCallsNextFile()
{
    FrameworkFixture f;
    f.presentFile();
    auto *window = new TestItemWindow(QStringLiteral("fImage"));
    window->Load();
    QVERIFY(!window->Bar1()->buttonNames().contains(QStringLiteral("GoBack")));
    window->Bar1()->button(QStringLiteral("Continue"))->click();
    QCOMPARE(f.services.calls.last(), QStringLiteral("NextFile"));
    QVERIFY(!f.services.calls.contains(QStringLiteral("NextQuestion")));
}

void TestItemWindowContract::continueButtonEndsItem()
{
    FrameworkFixture f;
    f.present(3);
    auto *window = new TestItemWindow;
    window->Load();
    QSignalSpy spy(window->Bar1(), &ItemButtonBar::ButtonDown);
    f.clock.advance(800);
    QToolButton *button = window->Bar1()->button(QStringLiteral("Continue"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Continue"));
    QCOMPARE(Session().Responses(1, 3, 1).toString(), QStringLiteral("continued"));
    QCOMPARE(Session().ResponseTimes(1, 3, 1), 800);
    QCOMPARE(Session().SkipTarget, QStringLiteral("none"));
    QVERIFY(window->isUnloaded());
}

void TestItemWindowContract::goBackButton()
{
    FrameworkFixture f;
    f.present(2);
    f.item(2).GoBackOk = true;
    Session().SkipTarget = QStringLiteral("v5");
    auto *window = new TestItemWindow;
    window->Load();
    window->Bar1()->button(QStringLiteral("GoBack"))->click();
    QCOMPARE(Session().GoBackRequest, qint16(-1));
    QCOMPARE(Session().SkipTarget, QStringLiteral("none"));
    QCOMPARE(f.services.calls.last(), QStringLiteral("NextQuestion"));
    QVERIFY(!Session().Responses(1, 2, 1).isValid());
}

void TestItemWindowContract::spaceWaitsForOnsetAndButton()
{
    FrameworkFixture f;
    f.present(2);
    f.item(2).GoBackOk = true;
    {
        auto *window = new TestItemWindow;
        window->Load();
        f.clock.advance(199);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Backspace);
        QVERIFY(!window->isUnloaded());
        f.clock.advance(1);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(window->isUnloaded());
        QCOMPARE(Session().ResponseTimes(1, 2, 1), 200);
    }
    {
        // Without a Continue button on the bar, Space does nothing.
        auto *window = new TestItemWindow(QStringLiteral("fTestItem"), false);
        window->Load();
        f.clock.advance(5000);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!window->isUnloaded());
        QTest::keyClick(window, Qt::Key_Backspace);
        QVERIFY(window->isUnloaded());
        QCOMPARE(Session().GoBackRequest, qint16(-1));
    }
}

void TestItemWindowContract::rightArrowGoesToExperimenterKeys()
{
    FrameworkFixture f;
    auto *first = new TestItemWindow(QStringLiteral("fFirst"));
    first->Load();
    auto *second = new TestItemWindow(QStringLiteral("fSecond"));
    second->Load();
    f.services.calls.clear();
    // The key handler makes its own window the active one first.
    QTest::keyClick(first, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(f.services.calls, QStringList{QStringLiteral("HandleExperimenterKeys(39,6,fFirst)")});
    QTest::keyClick(second, Qt::Key_Left);
    QCOMPARE(f.services.calls.size(), 1);
    first->Unload();
    second->Unload();
}

void TestItemWindowContract::keysIgnoredWithVariablesMinusOne()
{
    FrameworkFixture f;
    f.item(1).Variables = -1;
    auto *window = new TestItemWindow;
    window->Load();
    f.clock.advance(1000);
    f.services.calls.clear();
    QTest::keyClick(window, '1');
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(!window->isUnloaded());
    QVERIFY(f.services.calls.isEmpty());
    window->Unload();
}

QTEST_MAIN(TestItemWindowContract)
#include "tst_itemwindow.moc"
