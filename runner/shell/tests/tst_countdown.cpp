#include "platform/Clock.h"
#include "platform/testing/ManualClock.h"
#include "runner/shell/fTimer.h"

#include <QLabel>
#include <QTest>

using namespace runner::shell;

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void seconds_data();
    void seconds();
    void format_data();
    void format();
    void countsDownFromTheClock();
};

void TestCountdown::seconds_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("seconds");
    QTest::newRow("minus 90 s") << -90000 << 90;
    QTest::newRow("minus 90.5 s") << -90500 << 91;
    QTest::newRow("minus 2 min") << -120000 << 120;
}

void TestCountdown::seconds()
{
    QFETCH(int, duration);
    QFETCH(int, seconds);
    QCOMPARE(fTimer::countdownSeconds(duration), seconds);
}

void TestCountdown::format_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
    QTest::newRow("one") << qint64(1) << QStringLiteral("00:01");
    QTest::newRow("two minutes") << qint64(120) << QStringLiteral("02:00");
    // An hour or more keeps its hours rather than reading 00:00 at each whole hour.
    QTest::newRow("one hour") << qint64(3600) << QStringLiteral("1:00:00");
}

void TestCountdown::format()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(fTimer::formatRemaining(seconds), text);
}

void TestCountdown::countsDownFromTheClock()
{
    platform::ManualClock clock(5000);
    platform::ScopedClock scope(&clock);
    qint16 shown = 0;
    {
        fTimer window(-120000, 9000, 14400, &shown);
        QCOMPARE(shown, qint16(-1));
        QVERIFY(window.isVisible());
        auto *label = window.findChild<QLabel *>(QStringLiteral("lTimeLeft"));
        QCOMPARE(label->text(), QStringLiteral("02:00"));

        clock.advance(500);
        QTRY_COMPARE(label->text(), QStringLiteral("02:00"));
        clock.advance(119000);
        QTRY_COMPARE(label->text(), QStringLiteral("00:01"));
        QVERIFY(label->isVisible());
        clock.advance(500);
        QTRY_VERIFY(label->isHidden());
        clock.set(1000); // never shown again, whatever the clock says
        QTest::qWait(250);
        QVERIFY(label->isHidden());
    }
    QCOMPARE(shown, qint16(0));
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
