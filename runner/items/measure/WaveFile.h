#pragma once

#include <QByteArray>
#include <QString>

namespace runner::items {

// The voice recordings: a canonical PCM WAVE file (RIFF form "WAVE", a
// 16-byte "fmt " chunk and one "data" chunk) of unsigned 8-bit mono samples.
class WaveFile
{
public:
    // Writes `samples` at `sampleRate` to `path`, replacing the file as a
    // whole (a failed write leaves no torn file behind). False with `error`.
    static bool writeMono8(const QString &path, const QByteArray &samples, int sampleRate, QString *error);
    // The 44-byte header of such a file holding `dataBytes` bytes of samples.
    static QByteArray header(quint32 dataBytes, int sampleRate);
};

} // namespace runner::items
