#include "runner/items/media/SoundClip.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace runner::items {

Q_LOGGING_CATEGORY(lcSound, "sorvanta.sound")

namespace {

// The longest a non-WAV sound may take to decode before the item gives up.
constexpr int DecodeLimitMs = 20000;
// Output buffer: short, so that the first samples reach the server at once.
constexpr int BufferMs = 20;
// How often the rest of the sound is handed to the output.
constexpr int FeedMs = 5;
// The longest wait for the sound server's devices at the first sound.
constexpr int DeviceWaitMs = 3000;

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

} // namespace

SoundClip::SoundClip(QObject *parent) : QObject(parent)
{
    m_feeder.setTimerType(Qt::PreciseTimer);
    m_feeder.setInterval(FeedMs);
    connect(&m_feeder, &QTimer::timeout, this, &SoundClip::feed);
}

void SoundClip::feed()
{
    if (!m_audio.isOpen())
        return;
    const qsizetype free = m_audio.bytesFree();
    const qsizetype count = qMin(free, m_pcm.size() - m_written);
    if (count > 0)
        m_written += m_audio.write(m_pcm.constData() + m_written, count);
    if (m_written >= m_pcm.size())
        m_feeder.stop();
}

SoundClip::~SoundClip()
{
    stop();
}

bool SoundClip::readWave(const QByteArray &bytes, QAudioFormat &format, QByteArray &pcm)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    const char *data = bytes.constData();
    qsizetype at = 12;
    quint16 tag = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 length = u32(data + at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = qMin<qsizetype>(length, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            tag = u16(data + body);
            channels = u16(data + body + 2);
            rate = u32(data + body + 4);
            bits = u16(data + body + 14);
            if (tag == 0xFFFE && available >= 26)
                tag = u16(data + body + 24); // the sub-format's first two bytes
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            if (channels == 0 || rate == 0)
                return false;
            format.setChannelCount(channels);
            format.setSampleRate(int(rate));
            const QByteArray samples = bytes.mid(body, available);
            if (tag == 1 && bits == 8)
                format.setSampleFormat(QAudioFormat::UInt8);
            else if (tag == 1 && bits == 16)
                format.setSampleFormat(QAudioFormat::Int16);
            else if (tag == 1 && bits == 32)
                format.setSampleFormat(QAudioFormat::Int32);
            else if (tag == 3 && bits == 32)
                format.setSampleFormat(QAudioFormat::Float);
            else if (tag == 1 && bits == 24) {
                // Widened to 32 bits, which every output takes.
                format.setSampleFormat(QAudioFormat::Int32);
                QByteArray wide(samples.size() / 3 * 4, Qt::Uninitialized);
                for (qsizetype i = 0, o = 0; i + 3 <= samples.size(); i += 3, o += 4) {
                    wide[o] = 0;
                    wide[o + 1] = samples[i];
                    wide[o + 2] = samples[i + 1];
                    wide[o + 3] = samples[i + 2];
                }
                pcm = wide;
                return !pcm.isEmpty();
            } else
                return false;
            pcm = samples;
            return !pcm.isEmpty();
        }
        at = body + length + (length & 1);
    }
    return false;
}

bool SoundClip::decode(const QString &path)
{
    QAudioDecoder decoder;
    // The decoder converts to a complete format only: a sample type alone
    // leaves rate and channels open, and GStreamer then cannot link an MP3
    // decoder's output. The output's own rate and channels also spare the
    // sound server a conversion.
    const QAudioDevice output = platform::AudioOutput::defaultDevice();
    QAudioFormat wanted = output.isNull() ? QAudioFormat() : output.preferredFormat();
    if (wanted.sampleRate() <= 0 || wanted.channelCount() <= 0) {
        wanted.setSampleRate(44100);
        wanted.setChannelCount(2);
    }
    wanted.setSampleFormat(QAudioFormat::Int16);
    decoder.setAudioFormat(wanted);
    // A relative name would become a URL without a path that the decoder
    // cannot open.
    decoder.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    QEventLoop loop;
    bool failed = false;
    connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        const QAudioBuffer buffer = decoder.read();
        if (!buffer.isValid())
            return;
        if (!m_format.isValid())
            m_format = buffer.format();
        m_pcm.append(buffer.constData<char>(), buffer.byteCount());
    });
    connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop, [&] {
        qCWarning(lcSound) << "cannot decode" << path << decoder.errorString();
        failed = true;
        loop.quit();
    });
    QTimer::singleShot(DecodeLimitMs, &loop, [&] {
        qCWarning(lcSound) << "decoding" << path << "took longer than" << DecodeLimitMs << "ms";
        failed = true;
        loop.quit();
    });
    decoder.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    decoder.stop();
    return !failed && m_format.isValid() && !m_pcm.isEmpty();
}

bool SoundClip::load(const QString &path)
{
    // A sound must not go to no output for want of waiting for the server.
    platform::AudioOutput::awaitDevices(DeviceWaitMs);
    stop();
    m_format = {};
    m_pcm.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSound) << "cannot read" << path << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (!readWave(bytes, m_format, m_pcm)) {
        m_format = {};
        m_pcm.clear();
        if (!decode(path))
            return false;
    }
    if (!open()) {
        qCWarning(lcSound) << "no sound output takes" << path << m_format;
        return false;
    }
    return true;
}

bool SoundClip::open()
{
    // Opened here, before the onset: the first samples go to the server
    // within play().
    m_written = 0;
    return m_audio.open(m_format, BufferMs);
}

bool SoundClip::play()
{
    if (m_pcm.isEmpty() || (!m_audio.isOpen() && !open()))
        return false;
    if (m_written > 0) { // played before: from the start again
        stop();
        if (!open())
            return false;
    }
    feed();
    m_feeder.start();
    return true;
}

void SoundClip::stop()
{
    m_audio.close();
    m_feeder.stop();
}

qint64 SoundClip::durationMs() const
{
    return m_format.isValid() ? m_format.durationForBytes(m_pcm.size()) / 1000 : 0;
}

bool SoundClip::isPlaying() const
{
    return m_audio.isOpen() && (m_written < m_pcm.size() || m_audio.isActive());
}

} // namespace runner::items
