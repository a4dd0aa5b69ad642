#include "MediaTestEnvironment.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cmath>

namespace {

bool waitFor(const std::function<bool()> &ready, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (ready())
            return true;
        QThread::msleep(20);
    }
    return ready();
}

void endProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
    process.reset();
}

} // namespace

MediaTestEnvironment::MediaTestEnvironment() = default;

MediaTestEnvironment::~MediaTestEnvironment()
{
    stop();
}

bool MediaTestEnvironment::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!startDisplay() || !startSound()) {
        stop();
        return false;
    }
    return true;
}

void MediaTestEnvironment::stop()
{
    endProcess(m_sound);
    endProcess(m_display);
}

QString MediaTestEnvironment::pulseServer() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

bool MediaTestEnvironment::startDisplay()
{
    m_display = std::make_unique<QProcess>();
    m_display->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd picks a free display number and writes it to our pipe.
    m_display->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("+extension"), QStringLiteral("DAMAGE")});
    if (!m_display->waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QByteArray number;
    QDeadlineTimer deadline(15000);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        if (m_display->waitForReadyRead(200))
            number += m_display->readAllStandardOutput();
        if (m_display->state() != QProcess::Running)
            break;
    }
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_display->readAllStandardError());
        return false;
    }
    qputenv("DISPLAY", ":" + QByteArray::number(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool MediaTestEnvironment::startSound()
{
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QFile config(m_dir.filePath(QStringLiteral("null.pa")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the sound server's configuration");
        return false;
    }
    config.write("load-module module-null-sink sink_name=testsink rate=44100 channels=2\n"
                 "set-default-sink testsink\n"
                 // Monitors are not offered as inputs; a remapped source is.
                 "load-module module-remap-source master=testsink.monitor source_name=testmonitor\n"
                 "set-default-source testmonitor\n"
                 "load-module module-native-protocol-unix auth-anonymous=1 socket=");
    config.write(QFile::encodeName(socket));
    config.write("\n");
    config.close();

    m_sound = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_sound->setProcessEnvironment(env);
    m_sound->setProcessChannelMode(QProcess::MergedChannels);
    m_sound->setStandardOutputFile(m_dir.filePath(QStringLiteral("pulseaudio.log")));
    m_sound->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("-F"), config.fileName(), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=true"),
                    QStringLiteral("--use-pid-file=false"), QStringLiteral("--log-target=stderr")});
    if (!m_sound->waitForStarted(5000) || !waitFor([&] { return QFileInfo::exists(socket); }, 15000)) {
        m_error = QStringLiteral("pulseaudio did not start");
        return false;
    }
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
    qputenv("PULSE_SINK", "testsink");
    return true;
}

bool MediaTestEnvironment::makeClip(const QString &path, QSize size, int frames)
{
    const bool ogg = path.endsWith(QLatin1String(".ogv"), Qt::CaseInsensitive) ||
                     path.endsWith(QLatin1String(".ogg"), Qt::CaseInsensitive);
    const QString caps =
        QStringLiteral("video/x-raw,width=%1,height=%2,framerate=25/1").arg(size.width()).arg(size.height());
    QStringList args = {QStringLiteral("-q"),
                        QStringLiteral("videotestsrc"),
                        QStringLiteral("num-buffers=%1").arg(frames),
                        QStringLiteral("!"),
                        caps,
                        QStringLiteral("!")};
    if (ogg)
        args << QStringLiteral("theoraenc") << QStringLiteral("!") << QStringLiteral("oggmux");
    else
        args << QStringLiteral("vp8enc") << QStringLiteral("deadline=1") << QStringLiteral("!")
             << QStringLiteral("webmmux");
    args << QStringLiteral("!") << QStringLiteral("filesink") << (QStringLiteral("location=") + path);
    return QProcess::execute(QStringLiteral("gst-launch-1.0"), args) == 0 && QFileInfo(path).size() > 0;
}

bool MediaTestEnvironment::writeWav(const QString &path, int milliseconds, double frequency, int leadingSilenceMs)
{
    constexpr int rate = 44100;
    const int silent = rate * leadingSilenceMs / 1000;
    const int samples = silent + rate * milliseconds / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples) * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < samples; ++i) {
        const double value = i < silent ? 0.0 : std::sin(2 * M_PI * frequency * (i - silent) / rate);
        out << qint16(std::lround(value * 16000));
    }
    return out.status() == QDataStream::Ok;
}
