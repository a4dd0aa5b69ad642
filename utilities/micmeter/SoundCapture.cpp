#include "utilities/micmeter/SoundCapture.h"

#include "platform/AudioCapture.h"
#include "platform/DialogService.h"

#include <cmath>

namespace tonnary {

namespace {
constexpr int kSampleRate = 11025;
}

SoundCapture::SoundCapture() = default;
SoundCapture::~SoundCapture() = default;

SoundCapture::WaveFormat SoundCapture::MakeWaveFormat(int sampleRate, int channels, int bitsPerSample)
{
    WaveFormat format;
    format.channels = channels;
    format.samplesPerSecond = sampleRate;
    format.bitsPerSample = bitsPerSample;
    format.blockAlign = int(std::lround(channels * bitsPerSample / 8.0));
    format.averageBytesPerSecond = sampleRate * format.blockAlign;
    return format;
}

void SoundCapture::InitSound()
{
    CreateCaptureBuffer();
}

QString SoundCapture::CreateCaptureBuffer()
{
    const WaveFormat format = MakeWaveFormat(kSampleRate, 1, 8);
    m_capture = std::make_unique<platform::AudioCapture>(format.samplesPerSecond);
    m_capturing = false;
    return {};
}

bool SoundCapture::StartCapture()
{
    QString error = CreateCaptureBuffer();
    if (error.isEmpty() && !m_capture->start())
        error = u"Error 1: " + m_capture->errorText();
    if (!error.isEmpty()) {
        m_capture.reset();
        platform::MsgBox(error + u"\n\r\n\r" +
                             u"DirectX audio capture is not supported by your sound card.  Make sure the most "
                             u"current drivers are installed for the card and that DirectX7 or later is "
                             u"installed.  You can check this by entering 'dxdiag' from the Run command on "
                             u"the Start menu.",
                         platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Sound Card Issue"));
        return false;
    }
    m_capturing = true;
    return true;
}

void SoundCapture::StopCapture()
{
    if (m_capture)
        m_capture->stop();
    m_capturing = false;
}

int SoundCapture::GetInputLevel()
{
    if (!m_capture)
        return 0;
    // Only the newest sample is looked at; nothing of the recording is copied.
    m_capture->poll();
    const auto newest = m_capture->newestSample();
    if (!newest)
        return -1;
    return platform::AudioCapture::levelOf(*newest);
}

void SoundCapture::ReleaseSound()
{
    StopCapture();
    m_capture.reset();
}

} // namespace tonnary
