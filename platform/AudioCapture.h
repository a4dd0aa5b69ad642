#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace platform {

// Sound capture from the default input device as unsigned 8-bit mono, 128
// being silence: the sound check's level meter and the voice key stand on
// it. The device's own format is converted when it offers no 8-bit mono at
// the rate asked for. Each start() begins a new recording at sample 0.
class AudioCapture : public QObject
{
    Q_OBJECT

public:
    explicit AudioCapture(int sampleRate, QObject *parent = nullptr);
    ~AudioCapture() override;

    int sampleRate() const { return m_sampleRate; }

    // Keeps up to `maxSamples` samples of each recording (0, the default,
    // keeps only the newest one).
    void setRecordingLimit(qint64 maxSamples) { m_limit = maxSamples; }

    // False, with errorText(), when no input device can be opened.
    bool start();
    void stop();
    bool isCapturing() const { return m_device != nullptr; }
    QString errorText() const { return m_error; }

    // Takes what the device has captured so far. Readers call it before
    // they look, so a reading never waits for the event loop.
    void poll();
    // Samples captured since start().
    qint64 samplesCaptured() const { return m_count; }
    // The newest sample, or nothing before the first.
    std::optional<quint8> newestSample() const;
    // The samples kept of this recording (see setRecordingLimit).
    const QByteArray &recording() const { return m_recording; }

    // The level of one sample: its distance from silence, 0 to 128.
    static int levelOf(quint8 sample) { return sample > 128 ? sample - 128 : 128 - sample; }

signals:
    // New samples arrived; `first` is the index of the first new one.
    void samplesArrived(qint64 first, const QByteArray &samples);

private:
    void take(const QByteArray &raw);

    int m_sampleRate;
    qint64 m_limit = 0;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_device = nullptr;
    int m_sampleFormat = 0; // QAudioFormat::SampleFormat of the device stream
    int m_channels = 1;
    QString m_error;
    qint64 m_count = 0;
    quint8 m_newest = 128;
    QByteArray m_recording;
    QByteArray m_partial; // bytes of a frame split between two reads
};

} // namespace platform
