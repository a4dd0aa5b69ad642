#include "platform/AudioCapture.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/PulseTestServer.h"
#include "platform/testing/ScriptedDialogService.h"
#include "utilities/micmeter/Form1.h"
#include "utilities/micmeter/cTimeIt.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace tonnary;

// The sound check against a private PulseAudio server whose default input is
// a pipe the test fills with known samples.
class TestTonnary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void levels_data();
    void levels();
    void stopwatch();
    void monitorShowsLevel();
    void silentMonitorSaysNoInput();
    void followsTheDefaultInput();
    void testRtEndsAtThreshold();
    void closeAsksToSave_data();
    void closeAsksToSave();
    void levelReadingCost();

private:
    static QString pactl(const QStringList &arguments);
    QTemporaryDir m_settings;
    PulseTestServer m_pulse{11025};
};

void TestTonnary::initTestCase()
{
    QString error;
    if (!m_pulse.start(&error))
        QSKIP(qPrintable(error));
    platform::SettingsStore::setRoot(m_settings.path());
}

void TestTonnary::cleanupTestCase()
{
    m_pulse.stop();
    platform::SettingsStore::setRoot({});
}

void TestTonnary::levels_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("bar");
    QTest::newRow("silence") << 128 << 0 << 0;
    QTest::newRow("lowest byte") << 0 << 128 << 320;
    QTest::newRow("highest byte") << 255 << 127 << 318;
    QTest::newRow("half") << 64 << 64 << 160;
}

void TestTonnary::levels()
{
    QFETCH(int, sample);
    QFETCH(int, level);
    QFETCH(int, bar);
    QCOMPARE(platform::AudioCapture::levelOf(quint8(sample)), level);
    QCOMPARE(Form1::barWidth(level, 320), bar);
}

void TestTonnary::stopwatch()
{
    platform::ManualClock clock(5000);
    platform::Clock::setInstance(&clock);
    cTimeIt watch;
    watch.Start();
    QCOMPARE(watch.Result(), -1);
    clock.advance(250);
    watch.StopNow();
    QCOMPARE(watch.Result(), 250);
    clock.advance(50);
    QCOMPARE(watch.Elapsed(), 300);
    watch.Start();
    QCOMPARE(watch.Result(), -1);
    platform::Clock::setInstance(nullptr);
}

void TestTonnary::monitorShowsLevel()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    m_pulse.hold(64);
    Form1 window;
    window.Load();
    window.show();
    auto *monitor = window.findChild<QPushButton *>(QStringLiteral("cbMonitor"));
    auto *bar = window.findChild<QFrame *>(QStringLiteral("Shape1"));
    QTest::mouseClick(monitor, Qt::LeftButton);
    QCOMPARE(monitor->text(), QStringLiteral("Stop"));
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("cbTestRT"))->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(bar->width(), 160, 5000);
    QTest::mouseClick(monitor, Qt::LeftButton);
    QCOMPARE(monitor->text(), QStringLiteral("Monitor"));
    QTRY_COMPARE(bar->width(), 5);
    QVERIFY(dialogs.shown().isEmpty());
    m_pulse.hold(128);
}

void TestTonnary::silentMonitorSaysNoInput()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    m_pulse.hold(128);
    Form1 window;
    window.Load();
    auto *monitor = window.findChild<QPushButton *>(QStringLiteral("cbMonitor"));
    QTest::mouseClick(monitor, Qt::LeftButton);
    QTest::qWait(400);
    QTest::mouseClick(monitor, Qt::LeftButton);
    QTRY_COMPARE(
        dialogs.prompts(),
        QStringList{QStringLiteral("No microphone input was detected.  Make sure your microphone is plugged in.")});
    QCOMPARE(dialogs.shown().first().title, QStringLiteral("No Input Detected"));
}

QString TestTonnary::pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("pactl failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The sound server's default input is changed while the window is open
// (pactl set-default-source, as the system's sound settings do): each
// Monitor run records from the input that is the default at its start.
void TestTonnary::followsTheDefaultInput()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    m_pulse.hold(64);
    Form1 window;
    window.Load();
    window.show();
    auto *monitor = window.findChild<QPushButton *>(QStringLiteral("cbMonitor"));
    auto *bar = window.findChild<QFrame *>(QStringLiteral("Shape1"));
    const auto run = [&] {
        QTest::mouseClick(monitor, Qt::LeftButton);
        QTest::qWait(600);
        const int width = bar->width();
        QTest::mouseClick(monitor, Qt::LeftButton);
        return width;
    };
    QCOMPARE(run(), 160);

    const QString module = pactl(
        {QStringLiteral("load-module"), QStringLiteral("module-null-source"), QStringLiteral("source_name=quiet")});
    bool loaded = false;
    module.toInt(&loaded);
    QVERIFY2(loaded, qPrintable(module));
    QCOMPARE(pactl({QStringLiteral("set-default-source"), QStringLiteral("quiet")}), QString());
    QTest::qWait(300);
    QCOMPARE(run(), 0);
    QTRY_COMPARE(
        dialogs.prompts(),
        QStringList{QStringLiteral("No microphone input was detected.  Make sure your microphone is plugged in.")});

    QCOMPARE(pactl({QStringLiteral("set-default-source"), QStringLiteral("testsource")}), QString());
    QTest::qWait(300);
    QCOMPARE(run(), 160);
    QCOMPARE(dialogs.prompts().size(), 1);
    pactl({QStringLiteral("unload-module"), module});
    m_pulse.hold(128);
}

void TestTonnary::testRtEndsAtThreshold()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    m_pulse.hold(128);
    Form1 window;
    window.Load();
    window.findChild<QSlider *>(QStringLiteral("Slider1"))->setValue(20);
    // 400 ms after the click the voice begins: the test measures it.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cbTestRT")), Qt::LeftButton);
    QByteArray sound(m_pulse.rate() * 400 / 1000, char(128));
    sound.append(QByteArray(m_pulse.rate(), char(200)));
    m_pulse.play(sound);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown().size(), 1, 5000);
    const auto shown = dialogs.shown().first();
    QCOMPARE(shown.title, QStringLiteral("Reaction Time"));
    QVERIFY2(shown.prompt.startsWith(u"RT = ") && shown.prompt.endsWith(u"ms "), qPrintable(shown.prompt));
    const int rt = shown.prompt.mid(5).chopped(3).toInt();
    // Counted after the 100 ms pre-wait, from a source fed in 5 ms steps.
    QVERIFY2(rt > 150 && rt < 500, qPrintable(shown.prompt));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("cbTestRT"))->text(), QStringLiteral("Test RT"));
    m_pulse.hold(128);
}

void TestTonnary::closeAsksToSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("No keeps the setting") << int(platform::Msg::No) << QStringLiteral("7");
    QTest::newRow("Yes stores the slider") << int(platform::Msg::Yes) << QStringLiteral("40");
}

void TestTonnary::closeAsksToSave()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    platform::SettingsStore::SaveSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"),
                                         QStringLiteral("MicSensitivity"), QStringLiteral("7"));
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    dialogs.queueAnswer(answer);
    Form1 window;
    window.Load();
    window.show();
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("cbSave"))->isEnabled());
    QCOMPARE(window.findChild<QSlider *>(QStringLiteral("Slider1"))->value(), 7);
    window.findChild<QSlider *>(QStringLiteral("Slider1"))->setValue(40);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lSensitivity"))->text(), QStringLiteral("RT Sensitivity = 40"));
    window.findChild<QAction *>(QStringLiteral("mExit"))->trigger();
    QCOMPARE(dialogs.prompts(), QStringList{QStringLiteral("Do you want to save the change in sensitivity?")});
    QCOMPARE(platform::SettingsStore::GetSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"),
                                                 QStringLiteral("MicSensitivity")),
             stored);
}

void TestTonnary::levelReadingCost()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    SoundCapture capture;
    capture.InitSound();
    QVERIFY(capture.StartCapture());
    m_pulse.hold(100);
    QTRY_COMPARE(capture.GetInputLevel(), 28);
    constexpr int readings = 20000;
    QElapsedTimer timer;
    timer.start();
    int sum = 0;
    for (int i = 0; i < readings; ++i)
        sum += capture.GetInputLevel();
    const double microseconds = timer.nsecsElapsed() / 1000.0 / readings;
    qInfo("one level reading: %.2f us", microseconds);
    QVERIFY(sum > 0);
    QVERIFY2(microseconds < 50, "a level reading must stay far below a poll's millisecond");
    capture.ReleaseSound();
    m_pulse.hold(128);
}

QTEST_MAIN(TestTonnary)
#include "tst_tonnary.moc"
