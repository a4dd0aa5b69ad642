#pragma once

// A private PulseAudio server for one test process: a pipe source that the
// test feeds with unsigned 8-bit mono samples is the default input, a null
// sink the default output. No sound card is needed, and tests running side
// by side each have their own server. Include it in tests only.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

class PulseTestServer
{
public:
    explicit PulseTestServer(int sourceRate = 44100) : m_rate(sourceRate) {}
    ~PulseTestServer() { stop(); }

    // Starts the server and points this process's audio clients at it; call
    // before Qt Multimedia is first used. False with `error` when PulseAudio
    // is not installed or does not start.
    bool start(QString *error)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            *error = QStringLiteral("pulseaudio is not installed");
            return false;
        }
        const QString dir = m_dir.path();
        m_fifo = dir + u"/source.fifo";
        const QString socket = dir + u"/native";
        const QString script =
            QStringLiteral(
                "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                "load-module module-pipe-source source_name=testsource file=%2 format=u8 rate=%3 channels=1\n"
                "load-module module-null-sink sink_name=testsink\n"
                "set-default-source testsource\n"
                "set-default-sink testsink\n")
                .arg(socket, m_fifo)
                .arg(m_rate);
        QFile file(dir + u"/server.pa");
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0) {
            *error = QStringLiteral("cannot write the server script");
            return false;
        }
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir);
        env.remove(QStringLiteral("DISPLAY"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                 QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                                 QStringLiteral("--log-level=error"), QStringLiteral("-F"), file.fileName()});
        if (!m_server.waitForStarted(5000)) {
            *error = QStringLiteral("pulseaudio did not start");
            return false;
        }
        QElapsedTimer wait;
        wait.start();
        while (!QFile::exists(socket) || !QFile::exists(m_fifo)) {
            if (wait.elapsed() > 10000 || m_server.state() != QProcess::Running) {
                *error = QStringLiteral("pulseaudio did not load its modules");
                return false;
            }
            QThread::msleep(20);
        }
        qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit());
        m_writer = ::open(m_fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (m_writer < 0) {
            *error = QStringLiteral("cannot open the source pipe");
            return false;
        }
        m_feeding = true;
        m_feeder = std::thread([this] { feedLoop(); });
        return true;
    }

    void stop()
    {
        m_feeding = false;
        if (m_feeder.joinable())
            m_feeder.join();
        if (m_writer >= 0)
            ::close(m_writer);
        m_writer = -1;
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(3000))
                m_server.kill();
            m_server.waitForFinished(1000);
        }
    }

    // The sound the source gives from now on, paced in real time: `samples`
    // once, then `after` repeated (silence, 128, by default). Returns the
    // steady-clock time (ms) at which the first of `samples` is due: no sample
    // enters the pipe before its time.
    double play(const QByteArray &samples, quint8 after = 128)
    {
        std::lock_guard lock(m_mutex);
        m_queue = samples;
        m_fill = after;
        return m_startMs + double(m_written) * 1000.0 / m_rate;
    }
    // A steady level from now on.
    void hold(quint8 sample) { play({}, sample); }

    int rate() const { return m_rate; }

private:
    void feedLoop()
    {
        // Each sample enters the pipe once its time has come (never early), in
        // steps of at most 1 ms, so that the source behaves like a microphone.
        using namespace std::chrono;
        const auto start = steady_clock::now();
        {
            std::lock_guard lock(m_mutex);
            m_startMs = duration<double, std::milli>(start.time_since_epoch()).count();
            m_written = 0;
        }
        while (m_feeding) {
            const qint64 due = duration_cast<nanoseconds>(steady_clock::now() - start).count() * m_rate / 1000000000;
            while (true) {
                QByteArray data;
                {
                    std::lock_guard lock(m_mutex);
                    const qint64 wanted = std::min<qint64>(due - m_written, std::max(1, m_rate / 100));
                    if (wanted <= 0)
                        break;
                    data = m_queue.left(wanted);
                    if (data.size() < wanted)
                        data.append(QByteArray(wanted - data.size(), char(m_fill)));
                    const ssize_t n = ::write(m_writer, data.constData(), size_t(data.size()));
                    if (n <= 0)
                        break; // the pipe is full: the server is behind, try again later
                    m_queue.remove(0, std::min<qsizetype>(n, m_queue.size()));
                    m_written += n;
                }
            }
            QThread::usleep(500);
        }
    }

    int m_rate;
    QTemporaryDir m_dir;
    QString m_fifo;
    QProcess m_server;
    int m_writer = -1;
    std::thread m_feeder;
    std::atomic<bool> m_feeding{false};
    std::mutex m_mutex;
    QByteArray m_queue;
    quint8 m_fill = 128;
    double m_startMs = 0;
    qint64 m_written = 0; // samples in the pipe so far
};
