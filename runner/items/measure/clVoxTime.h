#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class AudioCapture;
}

namespace runner::items {

// The voice key: captures the default input as unsigned 8-bit mono at
// 44,100 samples a second (for at most 360 seconds), finds the first sample
// whose level reaches Threshold and records the answer as a WAVE file.
//
// A measurement runs as events, never as a loop: getVoxTime() starts the
// capture, setReference() gives the time the result counts from (the item's
// presented onset), raiseEndSignal() ends it, and measured() reports the
// result once the samples up to the end signal are in and the recording is
// written.
//
// Times of samples. Sample k of a capture was taken at anchor + k / rate on
// the runner's clock (the steady clock behind timeGetTime). The anchor is
// learnt from the capture itself: a block of samples can only be handed to
// us after its last sample was taken, so every arrival bounds the anchor
// from above (arrival time - samples so far / rate), and the smallest bound
// seen is the anchor plus the shortest delivery delay of the device chain.
// The capture is read every millisecond while measuring, so that bound is
// met within a millisecond or so. The detected time is therefore the
// sample's own position, and neither the device's buffer period nor the
// event loop adds to it. (The sound card's own converter delay, a fixed
// fraction of a millisecond to a few milliseconds, is not seen by any
// software clock and stays in the result, as it did in every voice key.)
class clVoxTime : public QObject
{
    Q_OBJECT

public:
    static constexpr int SampleRate = 44100;
    static constexpr qint64 BufferSamples = qint64(360) * SampleRate; // 15,876,000 bytes
    // Sound is not tested before this many ms after the reference.
    static constexpr int PreWaitMs = 101;

    explicit clVoxTime(QObject *parent = nullptr);
    ~clVoxTime() override;

    // Threshold from "MicSensitivity" (application "Tachyra", section
    // "Settings"); 2 when absent or not a whole number.
    void voxTimeinitialize();
    qint16 Threshold = 2;

    // Starts a measurement that records into fileName (empty: no file).
    // False, with errorText(), when the capture cannot start.
    bool getVoxTime(const QString &fileName);
    // The time the result and the pre-wait count from.
    void setReference(std::uint32_t t0);
    // VoiceEndSignal: the measurement ends; `time` is when the signal was given.
    void raiseEndSignal(std::uint32_t time);
    // Stops a running measurement at once, writing what was recorded; no result.
    void abandon();

    // The level (0..128) of the newest captured sample, or -1 without one.
    qint16 voxTimeMonitor() const;
    void voxTimeCleanUp();

    bool measuring() const { return m_measuring; }
    QString errorText() const { return m_error; }
    // The recording of the last measurement (kept until the next one).
    const QByteArray &recording() const;
    // The runner-clock time of sample k of the running capture (ms, fractional).
    double sampleTime(qint64 k) const { return m_anchor + double(k) * 1000.0 / SampleRate; }

signals:
    // The first sample at or above the threshold has been found (rtOK).
    void voiceOnset();
    // The measurement ended: ms from the reference to the voice onset, or to
    // the end signal without one. writeError is empty when the recording
    // was written or none was asked for.
    void measured(qint32 result, const QString &writeError);
    // The capture failed while measuring (the device went away or stalled);
    // no result follows.
    void failed(const QString &message);

private:
    void samplesArrived(qint64 first, const QByteArray &samples);
    void step();
    void finish();
    void stopCapture();
    QString writeRecording();
    static double nowMs();

    std::unique_ptr<platform::AudioCapture> m_capture;
    QTimer m_poll;
    bool m_measuring = false;
    QString m_fileName;
    QString m_error;
    double m_anchor = 0;
    bool m_anchored = false;
    double m_lastArrival = 0;
    double m_started = 0;
    std::optional<std::uint32_t> m_reference;
    std::optional<std::uint32_t> m_endSignal;
    std::optional<qint64> m_detected;
    qint64 m_scanned = 0;
};

} // namespace runner::items
