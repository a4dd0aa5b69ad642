// The voice key against real capture: a private PulseAudio server whose
// default input is a pipe the test fills with silence and a tone burst.
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PulseTestServer.h"
#include "runner/items/measure/WaveFile.h"
#include "runner/items/measure/clVoxTime.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace runner::items;

class TestVoiceKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void threshold_data();
    void threshold();
    void onsetAtTheBurst_data();
    void onsetAtTheBurst();
    void endSignalWithoutVoice_data();
    void endSignalWithoutVoice();
    void recordingFile();
    void waveHeader();

private:
    struct Burst
    {
        std::uint32_t t0;
        std::uint32_t expected; // ms from t0 to the burst's first sample
    };
    // Starts a measurement and plays silence, then a burst `offsetMs` after t0.
    Burst measureBurst(clVoxTime &vox, int offsetMs, quint8 level, const QString &file = {});
    static qint32 waitResult(QSignalSpy &spy);

    PulseTestServer m_pulse{clVoxTime::SampleRate};
    QTemporaryDir m_dir;
};

void TestVoiceKey::initTestCase()
{
    QString error;
    if (!m_pulse.start(&error))
        QSKIP(qPrintable(error));
    platform::SettingsStore::setRoot(m_dir.filePath(QStringLiteral("settings")));
}

void TestVoiceKey::cleanupTestCase()
{
    m_pulse.stop();
    platform::SettingsStore::setRoot({});
}

TestVoiceKey::Burst TestVoiceKey::measureBurst(clVoxTime &vox, int offsetMs, quint8 level, const QString &file)
{
    m_pulse.hold(128);
    if (!vox.getVoxTime(file))
        return {};
    // The capture runs a moment before the item's onset, as in the window.
    QTest::qWait(30);
    const std::uint32_t t0 = platform::timeGetTime();
    vox.setReference(t0);
    const double wanted = double(t0) + offsetMs;
    const double due = m_pulse.play({}, 128);
    const qint64 silence = std::max<qint64>(0, qint64(std::llround((wanted - due) * clVoxTime::SampleRate / 1000.0)));
    QByteArray sound(silence, char(128));
    // A 440 Hz square burst of 400 ms whose every sample is at `level`.
    for (int i = 0; i < clVoxTime::SampleRate * 2 / 5; ++i)
        sound.append(char((i / 50) % 2 ? level : 256 - level));
    const double start = m_pulse.play(sound, 128);
    const double burst = start + double(silence) * 1000.0 / clVoxTime::SampleRate;
    return {t0, std::uint32_t(std::uint64_t(std::floor(burst))) - t0};
}

qint32 TestVoiceKey::waitResult(QSignalSpy &spy)
{
    if (spy.isEmpty() && !spy.wait(5000))
        return -1;
    return spy.takeFirst().at(0).toInt();
}

void TestVoiceKey::threshold_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("threshold");
    QTest::newRow("absent") << QString() << 2;
    QTest::newRow("whole number") << QStringLiteral("40") << 40;
    QTest::newRow("not a number") << QStringLiteral("loud") << 2;
}

void TestVoiceKey::threshold()
{
    QFETCH(QString, setting);
    QFETCH(int, threshold);
    const QString app = QStringLiteral("Tachyra"), section = QStringLiteral("Settings");
    if (setting.isNull())
        platform::SettingsStore::DeleteSetting(app, section, QStringLiteral("MicSensitivity"));
    else
        platform::SettingsStore::SaveSetting(app, section, QStringLiteral("MicSensitivity"), setting);
    clVoxTime vox;
    vox.voxTimeinitialize();
    QCOMPARE(vox.Threshold, threshold);
}

void TestVoiceKey::onsetAtTheBurst_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("300 ms") << 300;
    QTest::newRow("777 ms") << 777;
    QTest::newRow("1234 ms") << 1234;
}

void TestVoiceKey::onsetAtTheBurst()
{
    QFETCH(int, offset);
    clVoxTime vox;
    vox.Threshold = 20;
    QSignalSpy onset(&vox, &clVoxTime::voiceOnset);
    QSignalSpy measured(&vox, &clVoxTime::measured);
    const Burst burst = measureBurst(vox, offset, 200);
    QVERIFY(vox.measuring());
    QTRY_COMPARE_WITH_TIMEOUT(onset.size(), 1, offset + 3000);
    QVERIFY(measured.isEmpty()); // the measurement goes on until the end signal
    QCOMPARE(vox.voxTimeMonitor() >= 0, true);
    vox.raiseEndSignal(platform::timeGetTime());
    const qint32 result = waitResult(measured);
    qInfo("burst at %u ms, measured %d ms", burst.expected, result);
    QVERIFY2(std::abs(result - qint32(burst.expected)) <= 2,
             qPrintable(QStringLiteral("expected %1, measured %2").arg(burst.expected).arg(result)));
}

void TestVoiceKey::endSignalWithoutVoice_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("signalAfter");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // A threshold no sample reaches: the result is the end signal's time.
    QTest::newRow("threshold 200") << 200 << 600 << 600 << 600;
    // An end signal in the pre-wait: the measurement still waits it out.
    QTest::newRow("signal in the pre-wait") << 20 << 30 << 101 << 110;
}

void TestVoiceKey::endSignalWithoutVoice()
{
    QFETCH(int, threshold);
    QFETCH(int, signalAfter);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    clVoxTime vox;
    vox.Threshold = qint16(threshold);
    QSignalSpy onset(&vox, &clVoxTime::voiceOnset);
    QSignalSpy measured(&vox, &clVoxTime::measured);
    const Burst burst = measureBurst(vox, 300, 255);
    QTest::qWait(qMax(0, qint32(burst.t0 + signalAfter - platform::timeGetTime())));
    vox.raiseEndSignal(burst.t0 + signalAfter);
    const qint32 result = waitResult(measured);
    QVERIFY2(result >= lowest && result <= highest, qPrintable(QString::number(result)));
    QVERIFY(onset.isEmpty());
}

void TestVoiceKey::recordingFile()
{
    clVoxTime vox;
    vox.Threshold = 20;
    QSignalSpy measured(&vox, &clVoxTime::measured);
    const QString file = m_dir.filePath(QStringLiteral("voice/S1/answer1"));
    const Burst burst = measureBurst(vox, 200, 200, file);
    QTest::qWait(700);
    vox.raiseEndSignal(platform::timeGetTime());
    QVERIFY(waitResult(measured) > 0);
    QCOMPARE(measured.isEmpty(), true);
    QFile wave(file);
    QVERIFY(wave.open(QIODevice::ReadOnly));
    const QByteArray bytes = wave.readAll();
    QCOMPARE(bytes.left(44), WaveFile::header(quint32(vox.recording().size()), 44100));
    QCOMPARE(bytes.mid(44, vox.recording().size()), vox.recording());
    // From the start of the capture to the end signal: about three quarters of a second here.
    QVERIFY2(vox.recording().size() > 44100 * 7 / 10 && vox.recording().size() < 44100 * 2,
             qPrintable(QString::number(vox.recording().size())));
    // The burst is in it, at its place after the capture's start.
    const qsizetype loud = bytes.indexOf(char(200), 44) - 44;
    QVERIFY(loud > 0);
    Q_UNUSED(burst);

    // An empty name runs the measurement in full and writes nothing.
    QFile::remove(file);
    measureBurst(vox, 150, 200, QString());
    QTest::qWait(300);
    vox.raiseEndSignal(platform::timeGetTime());
    QVERIFY(waitResult(measured) > 0);
    QVERIFY(!vox.recording().isEmpty());
    QVERIFY(!QFile::exists(file));
}

void TestVoiceKey::waveHeader()
{
    const QByteArray h = WaveFile::header(11, 44100);
    QCOMPARE(h.size(), 44);
    QCOMPARE(h.left(4), QByteArray("RIFF"));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 4), quint32(36 + 12)); // padded to even
    QCOMPARE(h.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 16), quint32(16));
    QCOMPARE(qFromLittleEndian<quint16>(h.constData() + 20), quint16(1));     // PCM
    QCOMPARE(qFromLittleEndian<quint16>(h.constData() + 22), quint16(1));     // one channel
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 24), quint32(44100)); // samples a second
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 28), quint32(44100)); // bytes a second
    QCOMPARE(qFromLittleEndian<quint16>(h.constData() + 32), quint16(1));     // block align
    QCOMPARE(qFromLittleEndian<quint16>(h.constData() + 34), quint16(8));     // bits
    QCOMPARE(h.mid(36, 4), QByteArray("data"));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 40), quint32(11));
}

QTEST_MAIN(TestVoiceKey)
#include "tst_voicekey.moc"
