#include "platform/AudioCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDeadlineTimer>
#include <QMediaDevices>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

quint8 toUnsigned8(const char *frame, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return quint8(frame[0]);
    case QAudioFormat::Int16: {
        qint16 v;
        std::memcpy(&v, frame, sizeof v);
        return quint8((v >> 8) + 128);
    }
    case QAudioFormat::Int32: {
        qint32 v;
        std::memcpy(&v, frame, sizeof v);
        return quint8((v >> 24) + 128);
    }
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, frame, sizeof v);
        return quint8(std::clamp(int(v * 128.0f) + 128, 0, 255));
    }
    default:
        return 128;
    }
}

// The name of the sound server's default input, asked afresh: Qt's own idea
// of the default stays the one it found when it first listed the devices.
// Empty when no PulseAudio server (PipeWire's included) answers in time.
QString serverDefaultSource()
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "Sorvanta sound input");
    QString name;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto answer = [](pa_context *, const pa_server_info *info, void *result) {
            if (info && info->default_source_name)
                *static_cast<QString *>(result) = QString::fromUtf8(info->default_source_name);
        };
        pa_operation *query = nullptr;
        const QDeadlineTimer deadline(1000);
        while (!deadline.hasExpired()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !query)
                query = pa_context_get_server_info(context, answer, &name);
            if (query && pa_operation_get_state(query) != PA_OPERATION_RUNNING)
                break;
            if (pa_mainloop_prepare(loop, 20000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        if (query)
            pa_operation_unref(query);
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return name;
}

// The input device the system names as its default now.
QAudioDevice defaultInput()
{
    const QString name = serverDefaultSource();
    if (!name.isEmpty()) {
        for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
            if (QString::fromUtf8(device.id()) == name)
                return device;
        }
    }
    return QMediaDevices::defaultAudioInput();
}

} // namespace

AudioCapture::AudioCapture(int sampleRate, QObject *parent) : QObject(parent), m_sampleRate(sampleRate) {}

AudioCapture::~AudioCapture()
{
    stop();
}

bool AudioCapture::start()
{
    stop();
    m_error.clear();
    m_count = 0;
    m_newest = 128;
    m_recording.clear();
    m_partial.clear();

    const QAudioDevice device = defaultInput();
    if (device.isNull()) {
        m_error = QStringLiteral("No sound input device was found.");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(m_sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    if (!device.isFormatSupported(format)) {
        // The nearest the device offers: its own sample format at our rate.
        format = device.preferredFormat();
        format.setSampleRate(m_sampleRate);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
    }
    m_sampleFormat = format.sampleFormat();
    m_channels = std::max(1, format.channelCount());
    m_source = std::make_unique<QAudioSource>(device, format);
    // Small periods keep the newest sample current between polls.
    m_source->setBufferSize(format.bytesForDuration(20000));
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        m_error = QStringLiteral("The sound input device could not be opened.");
        m_device = nullptr;
        m_source.reset();
        return false;
    }
    connect(m_device, &QIODevice::readyRead, this, &AudioCapture::poll);
    return true;
}

void AudioCapture::stop()
{
    if (m_source) {
        poll();
        m_source->stop();
    }
    m_device = nullptr;
    m_source.reset();
}

void AudioCapture::poll()
{
    if (!m_device)
        return;
    const QByteArray raw = m_device->readAll();
    if (!raw.isEmpty())
        take(raw);
}

void AudioCapture::take(const QByteArray &raw)
{
    const QAudioFormat::SampleFormat format = QAudioFormat::SampleFormat(m_sampleFormat);
    int sampleBytes = 1;
    switch (format) {
    case QAudioFormat::Int16:
        sampleBytes = 2;
        break;
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        sampleBytes = 4;
        break;
    default:
        break;
    }
    const int frameBytes = sampleBytes * m_channels;
    QByteArray bytes = m_partial + raw;
    const qsizetype frames = bytes.size() / frameBytes;
    m_partial = bytes.mid(frames * frameBytes);
    if (frames == 0)
        return;

    QByteArray samples(frames, Qt::Uninitialized);
    for (qsizetype i = 0; i < frames; ++i)
        samples[i] = char(toUnsigned8(bytes.constData() + i * frameBytes, format));
    const qint64 first = m_count;
    m_count += frames;
    m_newest = quint8(samples.back());
    if (m_limit > 0 && m_recording.size() < m_limit)
        m_recording.append(samples.left(m_limit - m_recording.size()));
    emit samplesArrived(first, samples);
}

std::optional<quint8> AudioCapture::newestSample() const
{
    if (m_count == 0)
        return std::nullopt;
    return m_newest;
}

} // namespace platform
