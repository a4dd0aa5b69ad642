// The about box of the built runner, started as a child process on a
// private X server and opened from its Help menu with real key presses,
// shows the project's version: its version label on the screen is the label
// of an about box drawn here with that version.

#include "MediaTestEnvironment.h"

#include "runner/shell/fAbout2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::shell;

using namespace Qt::Literals::StringLiterals;

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    void aboutBoxShowsTheProjectVersion();

private:
    bool xdotool(const QStringList &arguments, QByteArray *output = nullptr);
    QImage versionLabel(const QString &version);
};

bool TestVersion::xdotool(const QStringList &arguments, QByteArray *output)
{
    QProcess tool;
    tool.start(u"xdotool"_s, arguments);
    if (!tool.waitForFinished(10000))
        return false;
    if (output)
        *output = tool.readAllStandardOutput();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The version label's part of an about box drawn in this process.
QImage TestVersion::versionLabel(const QString &version)
{
    QCoreApplication::setApplicationVersion(version);
    fAbout2 box;
    box.Load();
    const QImage label = box.grab(box.lblVersion()->geometry()).toImage();
    box.hide();
    return label.convertToFormat(QImage::Format_RGB32);
}

void TestVersion::aboutBoxShowsTheProjectVersion()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    QProcess runner;
    runner.setProcessEnvironment(environment);
    runner.setWorkingDirectory(home.path());
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.setStandardOutputFile(QProcess::nullDevice());
    runner.start(QStringLiteral(SUITE_OUTPUT_DIR "/Sorvanta"));
    QVERIFY(runner.waitForStarted(10000));

    // The main window, then its Help menu's "About Sorvanta".
    QByteArray windows;
    QElapsedTimer wait;
    wait.start();
    while (!xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Sorvanta$"_s}, &windows) &&
           wait.elapsed() < 20000)
        QTest::qWait(200);
    QVERIFY2(!windows.trimmed().isEmpty(), "the runner's main window did not appear");
    const QString main = QString::fromLatin1(windows.trimmed().split('\n').first());
    QTest::qWait(500);
    QVERIFY(xdotool({u"windowfocus"_s, u"--sync"_s, main}));
    QVERIFY(xdotool({u"key"_s, u"alt+h"_s}));
    QTest::qWait(300);
    QVERIFY(xdotool({u"key"_s, u"a"_s}));

    // The box is centred on the screen; its label at the upper right.
    const QRect box(QGuiApplication::primaryScreen()->geometry().center() - QRect(0, 0, 619, 382).center(),
                    QSize(619, 382));
    const QRect label = QRect(619 - 260, 12, 240, 20).translated(box.topLeft());
    const auto shown = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, label.x(), label.y(), label.width(), label.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage expected = versionLabel(QStringLiteral(SUITE_PROJECT_VERSION));
    QVERIFY(expected != versionLabel(u"0.0.0"_s));
    QTRY_VERIFY_WITH_TIMEOUT(shown() == expected, 10000);

    runner.kill();
    runner.waitForFinished(5000);
}

MEDIA_TEST_MAIN(TestVersion)
#include "tst_version.moc"
