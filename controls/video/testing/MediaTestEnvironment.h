#pragma once

#include <QApplication>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A private display and sound server for tests that play real media: an Xvfb
// of its own (1024 by 768) and a PulseAudio server whose only sink is a null
// sink, both in a throw-away folder, so that tests run side by side on a
// machine without a screen or a sound card. start() must run before the
// QApplication exists (it points the platform plugin and the sound client at
// the private servers).
class MediaTestEnvironment
{
public:
    MediaTestEnvironment();
    ~MediaTestEnvironment();

    // False (with a reason in error()) when a server would not start.
    bool start();
    void stop();
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }
    // The default input records the null sink's monitor: what was played.
    QString pulseServer() const;

    // A clip of `frames` frames at 25 per second from the test-pattern
    // source, encoded as WebM (VP8) or Ogg (Theora) by the file's extension.
    static bool makeClip(const QString &path, QSize size, int frames);
    // A 16-bit mono PCM WAV of a sine tone (44.1 kHz), optionally preceded by
    // silence.
    static bool writeWav(const QString &path, int milliseconds, double frequency = 440.0, int leadingSilenceMs = 0);

private:
    bool startDisplay();
    bool startSound();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_display;
    std::unique_ptr<QProcess> m_sound;
    QString m_error;
};

// main() for a test that needs the private servers.
#define MEDIA_TEST_MAIN(TestObject)                                                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        MediaTestEnvironment environment;                                                                              \
        if (!environment.start()) {                                                                                    \
            qWarning("media test environment: %s", qPrintable(environment.error()));                                   \
            return 1;                                                                                                  \
        }                                                                                                              \
        int result = 0;                                                                                                \
        {                                                                                                              \
            QApplication app(argc, argv);                                                                              \
            TestObject tc;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            result = QTest::qExec(&tc, argc, argv);                                                                    \
        }                                                                                                              \
        environment.stop();                                                                                            \
        return result;                                                                                                 \
    }
