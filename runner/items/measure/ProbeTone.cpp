#include "runner/items/measure/ProbeTone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr int kRate = 44100;
}

ProbeTone::ProbeTone(QObject *parent) : QObject(parent) {}

ProbeTone::~ProbeTone()
{
    stop();
}

QByteArray ProbeTone::sine(double frequency, int lengthMs, int rate)
{
    const qint64 count = std::max<qint64>(0, qint64(lengthMs) * rate / 1000);
    QByteArray samples(count * 2, Qt::Uninitialized);
    // Short ramps at both ends keep the tone free of clicks.
    const qint64 ramp = std::min<qint64>(rate / 200, count / 2);
    for (qint64 i = 0; i < count; ++i) {
        double gain = 0.8;
        if (i < ramp)
            gain *= double(i) / ramp;
        else if (count - i <= ramp)
            gain *= double(count - i - 1) / ramp;
        const auto value = qint16(std::lround(gain * 32767 * std::sin(2 * std::numbers::pi * frequency * i / rate)));
        std::memcpy(samples.data() + i * 2, &value, 2);
    }
    return samples;
}

bool ProbeTone::play(double frequency, int lengthMs)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_samples = sine(frequency, lengthMs, kRate);
    m_buffer.setData(m_samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState && m_sink)
            m_sink->stop();
    });
    m_sink->start(&m_buffer);
    return m_sink->error() == QAudio::NoError;
}

void ProbeTone::stop()
{
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_buffer.close();
}
