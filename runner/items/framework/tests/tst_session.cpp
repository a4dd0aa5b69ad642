// The base class inside a real session window: the engine's item sequencer
// loads the window through the factory, the window's answer leads to the next
// item, and the experimenter's Ctrl+Right closes it through the engine.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/framework/fMain.h"

#include <QPointer>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

class TestSessionRoad : public QObject
{
    Q_OBJECT

private slots:
    void itemsThroughTheSequencer();
};

void TestSessionRoad::itemsThroughTheSequencer()
{
    FrameworkFixture f(3, 1);
    FrameworkServices::setInstance(nullptr); // the engine's own road from here on
    for (int i = 1; i <= 3; ++i) {
        f.item(i).BGR2 = qint16(i);
        f.item(i).WGR2 = qint16(i);
    }
    SessionState &s = Session();
    s.History = QList<qint16>(4);
    s.ItemPosition = 0;
    s.CurrentItem = 0;
    s.FileStep = 1;

    QList<QPointer<TestItemWindow>> windows;
    ItemWindowFactory factory;
    factory.registerWindow(QStringLiteral("fScale"), [&windows]() -> ItemForm * {
        auto *window = new TestItemWindow(QStringLiteral("fScale"), false);
        windows << window;
        return window;
    });
    fMain *session = fMain::LoadSessionWindow(&factory);
    QVERIFY(session);

    session->NextQuestion();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows[0]->isVisible());
    QCOMPARE(s.CurrentItem, qint16(1));
    QCOMPARE(s.ActiveItemForm.data(), windows[0].data());
    QCOMPARE(s.CurrentItemForm.data(), windows[0].data());

    f.clock.advance(640);
    QTest::keyClick(windows[0], '2');
    QCOMPARE(s.Responses(1, 1, 1).toInt(), 2);
    QCOMPARE(s.ResponseTimes(1, 1, 1), 640);
    QCOMPARE(windows.size(), 2);
    QCOMPARE(s.CurrentItem, qint16(2));
    QCOMPARE(s.ActiveItemForm.data(), windows[1].data());
    QVERIFY(windows[0] && !windows[0]->isVisible());

    QTest::keyClick(windows[1], Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(windows.size(), 3);
    QVERIFY(windows[1]->isUnloaded());
    QVERIFY(!s.Responses(1, 2, 1).isValid());
    QCOMPARE(s.CurrentItem, qint16(3));
    QCOMPARE(s.History.mid(1, 3), (QList<qint16>{1, 2, 3}));

    QTRY_VERIFY(!windows[0] && !windows[1]);
    windows[2]->Unload();
    session->Unload();
    QTRY_VERIFY(!windows[2]);
}

QTEST_MAIN(TestSessionRoad)
#include "tst_session.moc"
