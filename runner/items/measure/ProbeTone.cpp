#include "runner/items/measure/ProbeTone.h"

#include <QAudioFormat>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace runner::items {

namespace {
constexpr int kRate = 44100;
// The stream's buffer: what a tone waits behind at most.
constexpr int kBufferMs = 10;
} // namespace

ProbeTone::ProbeTone(QObject *parent) : QObject(parent)
{
    m_feeder = new QTimer(this);
    m_feeder->setTimerType(Qt::PreciseTimer);
    m_feeder->setInterval(2);
    connect(m_feeder, &QTimer::timeout, this, &ProbeTone::feed);
}

ProbeTone::~ProbeTone()
{
    stop();
}

QByteArray ProbeTone::sine(double frequency, qint64 from, qint64 count, qint64 total, int rate)
{
    count = std::clamp<qint64>(total - from, 0, count);
    QByteArray samples(count * 2, Qt::Uninitialized);
    // Short ramps at both ends keep the tone free of clicks.
    const qint64 ramp = std::min<qint64>(rate / 1000, total / 2);
    for (qint64 n = 0; n < count; ++n) {
        const qint64 i = from + n;
        double gain = 0.8;
        if (i < ramp)
            gain *= double(i + 1) / ramp;
        else if (total - i <= ramp)
            gain *= double(total - i - 1) / ramp;
        const double phase = std::fmod(frequency * double(i) / rate, 1.0);
        const auto value = qint16(std::lround(gain * 32767 * std::sin(2 * std::numbers::pi * phase)));
        std::memcpy(samples.data() + n * 2, &value, 2);
    }
    return samples;
}

bool ProbeTone::prepare()
{
    if (!m_audio.isStopped())
        return true;
    stop();
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!m_audio.open(format, kBufferMs)) {
        stop();
        return false;
    }
    feed();
    m_feeder->start();
    return true;
}

void ProbeTone::feed()
{
    if (!m_audio.isOpen())
        return;
    // Whatever room the stream has gets the tone's next samples, else silence.
    qint64 room = m_audio.bytesFree() & ~qint64(1);
    if (room <= 0)
        return;
    QByteArray chunk = sine(m_frequency, m_played, room / 2, m_total, kRate);
    m_played += chunk.size() / 2;
    if (chunk.size() < room)
        chunk.append(QByteArray(room - chunk.size(), '\0'));
    m_audio.write(chunk.constData(), chunk.size());
}

bool ProbeTone::play(double frequency, int lengthMs)
{
    if (!prepare())
        return false;
    m_frequency = frequency;
    m_played = 0;
    m_total = std::max<qint64>(0, qint64(lengthMs) * kRate / 1000);
    feed();
    return true;
}

void ProbeTone::stop()
{
    m_feeder->stop();
    m_played = m_total = 0;
    m_audio.close();
}

} // namespace runner::items
