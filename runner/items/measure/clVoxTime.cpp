#include "runner/items/measure/clVoxTime.h"

#include "platform/AudioCapture.h"
#include "platform/SettingsStore.h"
#include "runner/items/measure/WaveFile.h"

#include <QLoggingCategory>

#include <chrono>
#include <cmath>

namespace runner::items {

Q_LOGGING_CATEGORY(lcVoiceKey, "sorvanta.voicekey")

namespace {

// Samples taken after the end signal are waited for this long at most.
constexpr double EndWaitMs = 300;
// A device that delivers nothing for this long has failed.
constexpr double StallMs = 2000;

std::uint32_t clockOf(double ms)
{
    return std::uint32_t(std::uint64_t(std::floor(ms)));
}

} // namespace

clVoxTime::clVoxTime(QObject *parent) : QObject(parent)
{
    m_poll.setTimerType(Qt::PreciseTimer);
    m_poll.setInterval(1);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_capture)
            m_capture->poll();
        step();
    });
}

clVoxTime::~clVoxTime()
{
    voxTimeCleanUp();
}

double clVoxTime::nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void clVoxTime::voxTimeinitialize()
{
    const QString text = platform::SettingsStore::GetSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"),
                                                             QStringLiteral("MicSensitivity"))
                             .trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    Threshold = ok && value >= 0 && value <= 32767 ? qint16(value) : qint16(2);
    if (!text.isEmpty() && !ok)
        qCWarning(lcVoiceKey) << "MicSensitivity" << text << "is not a whole number; the threshold is 2";
}

bool clVoxTime::getVoxTime(const QString &fileName)
{
    stopCapture();
    m_fileName = fileName;
    m_error.clear();
    m_anchored = false;
    m_reference.reset();
    m_endSignal.reset();
    m_detected.reset();
    m_scanned = 0;
    m_capture = std::make_unique<platform::AudioCapture>(SampleRate);
    m_capture->setRecordingLimit(BufferSamples);
    connect(m_capture.get(), &platform::AudioCapture::samplesArrived, this, &clVoxTime::samplesArrived);
    m_started = nowMs();
    if (!m_capture->start()) {
        m_error = m_capture->errorText();
        m_capture.reset();
        return false;
    }
    m_lastArrival = nowMs();
    m_measuring = true;
    m_poll.start();
    return true;
}

void clVoxTime::setReference(std::uint32_t t0)
{
    m_reference = t0;
    step();
}

void clVoxTime::raiseEndSignal(std::uint32_t time)
{
    if (!m_measuring || m_endSignal)
        return;
    m_endSignal = time;
    step();
}

void clVoxTime::samplesArrived(qint64 first, const QByteArray &samples)
{
    const double arrival = nowMs();
    m_lastArrival = arrival;
    const double bound = arrival - double(first + samples.size()) * 1000.0 / SampleRate;
    if (!m_anchored || bound < m_anchor) {
        m_anchor = bound;
        m_anchored = true;
    }
}

void clVoxTime::step()
{
    if (!m_measuring || !m_capture)
        return;
    const double now = nowMs();
    if (now - m_lastArrival > StallMs) {
        const QString message = QStringLiteral("The microphone stopped delivering sound.");
        qCWarning(lcVoiceKey) << message;
        stopCapture();
        emit failed(message);
        return;
    }
    if (!m_reference || !m_anchored)
        return;
    const std::uint32_t preWaitEnd = *m_reference + PreWaitMs;
    const QByteArray &samples = m_capture->recording();
    const qint64 count = samples.size();
    if (!m_detected) {
        for (; m_scanned < count; ++m_scanned) {
            const std::uint32_t t = clockOf(sampleTime(m_scanned));
            if (qint32(t - preWaitEnd) < 0)
                continue;
            if (m_endSignal && qint32(t - *m_endSignal) > 0)
                break; // sound after the end signal does not count
            if (platform::AudioCapture::levelOf(quint8(samples.at(m_scanned))) >= Threshold) {
                m_detected = m_scanned;
                emit voiceOnset();
                break;
            }
        }
    }
    if (!m_endSignal || !m_measuring)
        return;
    const bool preWaitOver = qint32(clockOf(now) - preWaitEnd) >= 0;
    const bool full = count >= BufferSamples;
    const bool covered = count > 0 && qint32(clockOf(sampleTime(count - 1)) - *m_endSignal) >= 0;
    const bool waitedEnough = now - double(*m_endSignal) > EndWaitMs;
    if (preWaitOver && (m_detected || covered || full || waitedEnough))
        finish();
}

void clVoxTime::finish()
{
    const std::uint32_t t0 = *m_reference;
    qint32 result = 0;
    if (m_detected) {
        result = qint32(clockOf(sampleTime(*m_detected)) - t0);
    } else {
        // Without a voice the measurement ends when its end signal is seen,
        // never before the pre-wait is over.
        const std::uint32_t end = *m_endSignal;
        result = std::max(qint32(end - t0), qint32(PreWaitMs));
    }
    stopCapture();
    const QString writeError = writeRecording();
    emit measured(result, writeError);
}

void clVoxTime::abandon()
{
    if (!m_measuring)
        return;
    stopCapture();
    writeRecording();
}

QString clVoxTime::writeRecording()
{
    if (m_fileName.isEmpty() || !m_capture || m_capture->recording().isEmpty())
        return {};
    QString error;
    if (!WaveFile::writeMono8(m_fileName, m_capture->recording(), SampleRate, &error)) {
        qCWarning(lcVoiceKey) << "the recording" << m_fileName << "was not written:" << error;
        return u"The voice recording '" + m_fileName + u"' could not be written: " + error;
    }
    return {};
}

void clVoxTime::stopCapture()
{
    m_poll.stop();
    m_measuring = false;
    if (m_capture)
        m_capture->stop();
}

const QByteArray &clVoxTime::recording() const
{
    static const QByteArray none;
    return m_capture ? m_capture->recording() : none;
}

qint16 clVoxTime::voxTimeMonitor() const
{
    if (!m_capture)
        return -1;
    const std::optional<quint8> newest = m_capture->newestSample();
    return newest ? qint16(platform::AudioCapture::levelOf(*newest)) : qint16(-1);
}

void clVoxTime::voxTimeCleanUp()
{
    stopCapture();
    m_capture.reset();
}

} // namespace runner::items
