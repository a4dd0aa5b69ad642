#pragma once

#include "platform/AudioOutput.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace runner::items {

// A sound decoded completely into memory and played once through the
// default audio output, so that playing starts at once when it is asked
// for: WAV files (PCM and float) are read here, other formats go through the
// platform's decoder before the item's onset.
class SoundClip : public QObject
{
    Q_OBJECT

public:
    explicit SoundClip(QObject *parent = nullptr);
    ~SoundClip() override;

    // False when the file cannot be read or decoded, or no output takes it
    // (nothing will play). The output is opened here, ready to play.
    bool load(const QString &path);
    // Starts playing and returns whether the output took the sound.
    bool play();
    void stop();

    QAudioFormat format() const { return m_format; }
    // Whether the output is taking the sound now.
    bool isPlaying() const;
    qint64 durationMs() const;

    // Reads a RIFF WAVE file's PCM data; false for any other file.
    static bool readWave(const QByteArray &bytes, QAudioFormat &format, QByteArray &pcm);

private:
    bool decode(const QString &path);
    bool open();
    void feed();

    QAudioFormat m_format;
    QByteArray m_pcm;
    qsizetype m_written = 0;
    QTimer m_feeder;
    platform::AudioOutput m_audio;
};

} // namespace runner::items
