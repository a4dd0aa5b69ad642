#include "platform/DeferredDeletion.h"

#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

// The runner's windows are deleted through platform::DeferredDeletion. The
// cases are the ways a window's deletion is asked for while one of its own
// handlers is on the stack below a nested event loop. The test's outer
// QEventLoop stands for QApplication::exec (loop level 1), as in the runner.
class tst_deferreddeletion : public QObject
{
    Q_OBJECT

private slots:
    void heldUntilTheHandlerReturns_data();
    void heldUntilTheHandlerReturns();
    void withoutALoopAsDeleteLater();
    void askedTwiceOrGoneMeanwhile();
};

namespace {

// Runs `handler` as a handler of the outer loop, and that loop until the
// handler has returned and the loop has come round a few times after it.
void runInOuterLoop(const std::function<void()> &handler)
{
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        handler();
        QTimer::singleShot(30, &outer, &QEventLoop::quit);
    });
    outer.exec();
}

// A message box, as the dialog service runs it: a nested loop that runs
// `inside` once it is up and returns a little later.
void runBox(const std::function<void()> &inside)
{
    QEventLoop box;
    QTimer::singleShot(0, &box, inside);
    QTimer::singleShot(40, &box, &QEventLoop::quit);
    box.exec();
}

} // namespace

void tst_deferreddeletion::heldUntilTheHandlerReturns_data()
{
    QTest::addColumn<QString>("how");
    // A key handler ends its item; the next item shows a box, inside which a
    // queued call (the item change) asks for the window's deletion.
    QTest::newRow("queued call in the next item's box") << QStringLiteral("queued in box");
    // A handler of the window opens a box; its time limit ends it meanwhile.
    QTest::newRow("timer while its own box is up") << QStringLiteral("timer in box");
    // Two boxes deep (a box of the next item's own box handler).
    QTest::newRow("box over a box") << QStringLiteral("box in box");
    // A modal window runs a loop of its own and ends inside it.
    QTest::newRow("inside its own loop") << QStringLiteral("own loop");
    // No nested loop: as deleteLater, once the handler has returned.
    QTest::newRow("at the outer level") << QStringLiteral("outer");
}

void tst_deferreddeletion::heldUntilTheHandlerReturns()
{
    QFETCH(QString, how);
    QPointer<QObject> window = new QObject;
    bool aliveInHandler = false;
    int heldInHandler = -1;
    runInOuterLoop([&] {
        QCOMPARE(QThread::currentThread()->loopLevel(), 1);
        const auto ask = [&] { platform::DeferredDeletion::deleteLater(window); };
        if (how == u"queued in box") {
            runBox([&] { QMetaObject::invokeMethod(window, ask, Qt::QueuedConnection); });
        } else if (how == u"timer in box") {
            QTimer::singleShot(10, window, ask);
            runBox([] {});
        } else if (how == u"box in box") {
            runBox([&] { runBox(ask); });
        } else if (how == u"own loop") {
            QEventLoop own;
            QTimer::singleShot(10, window, [&] {
                own.quit();
                ask();
            });
            own.exec();
        } else {
            ask();
        }
        heldInHandler = platform::DeferredDeletion::heldCount();
        // The handler goes on with the window once the loops have returned,
        // and may let the outer loop's events in meanwhile.
        QCoreApplication::processEvents();
        aliveInHandler = !window.isNull();
    });
    QVERIFY2(aliveInHandler, "deleted under its own handler");
    QCOMPARE(heldInHandler, how == u"outer" ? 0 : 1);
    // Handed to Qt once the loops had returned; a delete that Qt put back
    // while the handler let events in waits for the next posted event.
    QCOMPARE(platform::DeferredDeletion::heldCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(window.isNull(), "never deleted");
}

void tst_deferreddeletion::withoutALoopAsDeleteLater()
{
    QPointer<QObject> object = new QObject;
    platform::DeferredDeletion::deleteLater(object);
    QVERIFY(object);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(object.isNull());
}

void tst_deferreddeletion::askedTwiceOrGoneMeanwhile()
{
    auto *parent = new QObject;
    QPointer<QObject> child = new QObject(parent);
    QPointer<QObject> twice = new QObject;
    runInOuterLoop([&] {
        runBox([&] {
            platform::DeferredDeletion::deleteLater(twice);
            platform::DeferredDeletion::deleteLater(twice);
            platform::DeferredDeletion::deleteLater(child);
            QCOMPARE(platform::DeferredDeletion::heldCount(), 2);
            delete parent; // takes the child with it while it is held
            QCOMPARE(platform::DeferredDeletion::heldCount(), 1);
        });
        QVERIFY(twice);
    });
    QVERIFY(twice.isNull());
    QVERIFY(child.isNull());
    QCOMPARE(platform::DeferredDeletion::heldCount(), 0);
}

QTEST_GUILESS_MAIN(tst_deferreddeletion)
#include "tst_deferreddeletion.moc"
