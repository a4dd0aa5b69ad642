#include "platform/Clock.h"
#include "platform/testing/ManualClock.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

using namespace platform;

class tst_clock : public QObject
{
    Q_OBJECT

private slots:
    void steadyClockCountsMilliseconds()
    {
        const std::uint32_t before = timeGetTime();
        QElapsedTimer elapsed;
        elapsed.start();
        QThread::msleep(50);
        const std::uint32_t passed = timeGetTime() - before;
        QVERIFY2(passed >= 49 && passed <= elapsed.elapsed() + 2, qPrintable(QString::number(passed)));
    }

    void replaceableForTests()
    {
        ManualClock manual(0xFFFFFFF0u);
        {
            ScopedClock scoped(&manual);
            QCOMPARE(timeGetTime(), 0xFFFFFFF0u);
            manual.advance(0x20);
            // Wraps as timeGetTime does; differences stay right across the wrap.
            QCOMPARE(timeGetTime(), 0x10u);
            QCOMPARE(timeGetTime() - 0xFFFFFFF0u, 0x20u);
        }
        QVERIFY(dynamic_cast<SteadyClock *>(&Clock::instance()));
    }
};

QTEST_GUILESS_MAIN(tst_clock)
#include "tst_clock.moc"
