#include "platform/AudioOutput.h"

#include <QAudioOutput>
#include <QAudioSink>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMutex>
#include <QSet>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAudioOutput, "sorvanta.audio")

namespace platform {

namespace {

// Each kind of failure is logged the first time only: a session of a
// hundred sounds without an output device would otherwise log a hundred.
void warnOnce(const QString &text)
{
    static QMutex mutex;
    static QSet<QString> logged;
    {
        const QMutexLocker lock(&mutex);
        if (logged.contains(text))
            return;
        logged.insert(text);
    }
    qCWarning(lcAudioOutput).noquote() << text;
}

QString describe(const QAudioFormat &format)
{
    return QStringLiteral("%1 Hz, %2 channel(s), sample format %3")
        .arg(format.sampleRate())
        .arg(format.channelCount())
        .arg(int(format.sampleFormat()));
}

// Calls `follow` with the new default device each time the system's list of
// outputs changes, for as long as `owner` lives.
template <typename Follow> void followDefault(QObject *owner, Follow follow)
{
    auto *devices = new QMediaDevices(owner);
    QObject::connect(devices, &QMediaDevices::audioOutputsChanged, owner,
                     [follow] { follow(QMediaDevices::defaultAudioOutput()); });
}

} // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput()
{
    close();
}

bool AudioOutput::open(const QAudioFormat &format, int bufferMs)
{
    close();
    const QAudioDevice device = defaultDevice();
    if (device.isNull()) {
        warnOnce(QStringLiteral("no sound output device is available"));
        return false;
    }
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->setBufferSize(format.bytesForDuration(qint64(bufferMs) * 1000));
    // Pushed, not pulled: the stream is opened here, before the onset, and
    // the caller's first write goes to the server within its own call.
    m_stream = m_sink->start();
    if (!m_stream || m_sink->error() != QAudio::NoError) {
        warnOnce(QStringLiteral("the sound output %1 does not take %2").arg(device.description(), describe(format)));
        close();
        return false;
    }
    return true;
}

void AudioOutput::close()
{
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_stream = nullptr;
}

qint64 AudioOutput::bytesFree() const
{
    return m_sink && m_stream ? m_sink->bytesFree() : 0;
}

qint64 AudioOutput::write(const char *data, qint64 size)
{
    if (!m_stream || size <= 0)
        return 0;
    return qMax<qint64>(0, m_stream->write(data, size));
}

bool AudioOutput::isActive() const
{
    return m_sink && m_stream && m_sink->state() == QAudio::ActiveState;
}

bool AudioOutput::isStopped() const
{
    return !m_sink || !m_stream || m_sink->state() == QAudio::StoppedState;
}

QAudioDevice AudioOutput::defaultDevice()
{
    return QMediaDevices::defaultAudioOutput();
}

void AudioOutput::awaitDevices(int waitMs)
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        return;
    QMediaDevices devices;
    QEventLoop loop;
    QObject::connect(&devices, &QMediaDevices::audioOutputsChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QAudioOutput *AudioOutput::attachTo(QMediaPlayer *player)
{
    auto *output = new QAudioOutput(defaultDevice(), player);
    if (output->device().isNull())
        warnOnce(QStringLiteral("no sound output device is available"));
    followDefault(output, [output](const QAudioDevice &device) { output->setDevice(device); });
    player->setAudioOutput(output);
    return output;
}

QSoundEffect *AudioOutput::soundEffect(const QUrl &source, QObject *parent)
{
    auto *effect = new QSoundEffect(defaultDevice(), parent);
    followDefault(effect, [effect](const QAudioDevice &device) { effect->setAudioDevice(device); });
    effect->setSource(source);
    return effect;
}

} // namespace platform
