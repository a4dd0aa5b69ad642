#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>

class QAudioOutput;
class QAudioSink;
class QIODevice;
class QMediaPlayer;
class QObject;
class QSoundEffect;
class QUrl;

namespace platform {

// Sound output to the default output device, the one way the programs reach
// it: a stream of samples pushed by the caller (generated tones, decoded
// clips), or the output of a media player or sound effect. Players and
// effects move to the new default device when the system changes it; a
// stream takes the default at each open(). A failure to open is logged
// once per program and kind, not at every sound.
class AudioOutput
{
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Opens a pushed stream on the default output device in `format`, its
    // buffer holding `bufferMs` of sound: the stream is ready before the
    // first sample, so the first write reaches the sound server at once.
    // False when there is no output device or it refuses the format.
    bool open(const QAudioFormat &format, int bufferMs);
    void close();
    bool isOpen() const { return m_stream != nullptr; }
    // Room in the stream's buffer, in bytes; 0 when not open.
    qint64 bytesFree() const;
    // Writes what the buffer takes; the count written (0 when not open).
    qint64 write(const char *data, qint64 size);
    // The output is playing samples (not idle, not stopped).
    bool isActive() const;
    // Not open, or the device has stopped the stream.
    bool isStopped() const;

    // The device the system names as its default output (null when none).
    static QAudioDevice defaultDevice();
    // The sound server's devices arrive shortly after a program first asks
    // for them: waits up to `waitMs` while no output device is known.
    static void awaitDevices(int waitMs);

    // An output on the default device for `player`, owned by the player.
    static QAudioOutput *attachTo(QMediaPlayer *player);
    // A sound effect on the default device, owned by `parent` (none: the
    // caller's).
    static QSoundEffect *soundEffect(const QUrl &source, QObject *parent = nullptr);

private:
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_stream = nullptr;
};

} // namespace platform
