#include "platform/ParallelPorts.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeParallelPorts.h"
#include "runner/items/measure/fTTL.h"

#include <QTemporaryDir>
#include <QTest>

using namespace runner::items;

using platform::FakeParallelPorts;

class TestTTL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { platform::SettingsStore::setRoot(m_settings.path()); }
    void cleanupTestCase() { platform::SettingsStore::setRoot({}); }
    void durationZeroKeepsValue();
    void overlappingPulsesResetEachPort();
    void secondPulseOnOnePortKeepsItsOldValue();
    void readBackDifferenceIsReported();
    void refusedPortIsNotWritten();
    void pulseLength();

private:
    static double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
    {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    QTemporaryDir m_settings;
};

void TestTTL::durationZeroKeepsValue()
{
    FakeParallelPorts ports({888});
    fTTL ttl(ports);
    QVERIFY(!ttl.SendTTL(888, 255, 0));
    QTest::qWait(30);
    QCOMPARE(ports.writes().size(), 1);
    QCOMPARE(ttl.GetTTL(888), 255);
}

void TestTTL::overlappingPulsesResetEachPort()
{
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                         QStringLiteral("MarkerPorts"), QStringLiteral("888,889"));
    FakeParallelPorts ports({888, 889});
    ports.set(888, 3);
    fTTL ttl(ports);
    ttl.SendTTL(888, 255, 10);
    QTest::qWait(2);
    ttl.SendTTL(889, 7, 10);
    QTRY_COMPARE(ports.writes().size(), 4);
    const auto &w = ports.writes();
    QCOMPARE(w.at(0).address, 888);
    QCOMPARE(w.at(1).address, 889);
    // Each port goes back to what it held, on its own time.
    QCOMPARE(w.at(2).address, 888);
    QCOMPARE(w.at(2).value, 3);
    QCOMPARE(w.at(3).address, 889);
    QCOMPARE(w.at(3).value, 0);
    QVERIFY(ms(w.at(0).at, w.at(2).at) >= 9.5);
    QVERIFY(ms(w.at(1).at, w.at(3).at) >= 9.5);
    platform::SettingsStore::DeleteSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                           QStringLiteral("MarkerPorts"));
}

void TestTTL::secondPulseOnOnePortKeepsItsOldValue()
{
    FakeParallelPorts ports({888});
    fTTL ttl(ports);
    ttl.SendTTL(888, 1, 40);
    ttl.SendTTL(888, 2, 10);
    QTRY_COMPARE(ports.writes().size(), 3);
    QCOMPARE(ports.writes().at(2).value, 0);
}

void TestTTL::readBackDifferenceIsReported()
{
    // A port this machine lacks reads back nothing like the value written.
    FakeParallelPorts ports({888});
    fTTL ttl(ports);
    QVERIFY(!ttl.SendTTL(888, 9, 0));
    QVERIFY(ttl.SendTTL(632, 9, 0));
}

void TestTTL::refusedPortIsNotWritten()
{
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                         QStringLiteral("MarkerPorts"), QStringLiteral("888"));
    FakeParallelPorts ports({888, 889});
    fTTL ttl(ports);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("port 889 refused")));
    QVERIFY(!ttl.SendTTL(889, 5, 10));
    QVERIFY(ttl.SendTTL(889, 5, 10) == false);
    QVERIFY(ports.writes().isEmpty());
    platform::SettingsStore::DeleteSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                           QStringLiteral("MarkerPorts"));
}

void TestTTL::pulseLength()
{
    FakeParallelPorts ports({888});
    fTTL ttl(ports);
    QList<double> lengths;
    for (int i = 0; i < 20; ++i) {
        const qsizetype before = ports.writes().size();
        ttl.SendTTL(888, 1, 10);
        QTRY_COMPARE(ports.writes().size(), before + 2);
        lengths << ms(ports.writes().at(before).at, ports.writes().at(before + 1).at);
    }
    std::sort(lengths.begin(), lengths.end());
    const double median = lengths.at(lengths.size() / 2);
    qInfo("10 ms pulses: median %.3f ms, longest %.3f ms", median, lengths.back());
    QVERIFY2(median >= 9.5 && median <= 11, qPrintable(QString::number(median)));
}

QTEST_GUILESS_MAIN(TestTTL)
#include "tst_ttl.moc"
