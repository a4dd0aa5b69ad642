#include "runner/items/measure/WaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace runner::items {

namespace {

void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray WaveFile::header(quint32 dataBytes, int sampleRate)
{
    constexpr quint16 channels = 1;
    constexpr quint16 bitsPerSample = 8;
    constexpr quint16 blockAlign = channels * bitsPerSample / 8;
    // A chunk of odd size is followed by one pad byte, which RIFF counts.
    const quint32 padded = dataBytes + (dataBytes & 1u);
    QByteArray out;
    out.reserve(44);
    out.append("RIFF", 4);
    append32(out, 36 + padded);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    append32(out, 16);
    append16(out, 1); // PCM
    append16(out, channels);
    append32(out, quint32(sampleRate));
    append32(out, quint32(sampleRate) * blockAlign);
    append16(out, blockAlign);
    append16(out, bitsPerSample);
    out.append("data", 4);
    append32(out, dataBytes);
    return out;
}

bool WaveFile::writeMono8(const QString &path, const QByteArray &samples, int sampleRate, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = u"The folder " + info.absolutePath() + u" cannot be created.";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QByteArray bytes = header(quint32(samples.size()), sampleRate);
    file.write(bytes);
    file.write(samples);
    if (samples.size() & 1)
        file.write("\0", 1);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace runner::items
