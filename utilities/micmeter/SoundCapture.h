#pragma once

#include <QString>

#include <memory>

namespace platform {
class AudioCapture;
}

namespace tonnary {

// The sound check's capture: 8-bit mono at 11,025 samples a second from the
// default input, and the input level of the newest sample. Each run records
// afresh, so a reading never sees an earlier run's sound.
class SoundCapture
{
public:
    struct WaveFormat
    {
        int formatTag = 1;
        int channels = 1;
        int samplesPerSecond = 0;
        int averageBytesPerSecond = 0;
        int blockAlign = 0;
        int bitsPerSample = 0;
        int extraSize = 0;
    };

    SoundCapture();
    ~SoundCapture();

    void InitSound();
    // Empty on success, else the error text the experimenter is shown.
    QString CreateCaptureBuffer();
    // False (after the "Sound Card Issue" box) when nothing can be captured.
    bool StartCapture();
    void StopCapture();
    // 0 without a capture, -1 before the first sample, else 0..128.
    int GetInputLevel();
    void ReleaseSound();

    static WaveFormat MakeWaveFormat(int sampleRate, int channels, int bitsPerSample);

private:
    std::unique_ptr<platform::AudioCapture> m_capture;
    bool m_capturing = false;
};

} // namespace tonnary
