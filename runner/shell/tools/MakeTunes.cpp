// Writes the about box's two sounds into <output>/utilities/sounds: a short
// chime ("about.wav") and a tune that loops ("song.wav"). Both are made
// here from sine tones, so the build output carries no recording of anyone's.
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rate = 22050;

struct Note
{
    double frequency; // Hz; 0 is a rest
    double beats;
};

// Equal temperament from A4 = 440 Hz; n semitones above it.
double tone(int n)
{
    return 440.0 * std::pow(2.0, n / 12.0);
}

std::vector<qint16> render(const std::vector<Note> &notes, double beatSeconds)
{
    std::vector<qint16> samples;
    for (const Note &note : notes) {
        const int count = int(note.beats * beatSeconds * Rate);
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / Rate;
            // A soft attack and an exponential decay, with one overtone.
            const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / (note.beats * beatSeconds));
            const double wave = note.frequency > 0 ? 0.8 * std::sin(2 * M_PI * note.frequency * t) +
                                                         0.2 * std::sin(4 * M_PI * note.frequency * t)
                                                   : 0.0;
            samples.push_back(qint16(std::lround(9000.0 * envelope * wave)));
        }
    }
    return samples;
}

bool writeWave(const QString &path, const std::vector<qint16> &samples)
{
    QByteArray data;
    auto put32 = [&data](quint32 v) {
        v = qToLittleEndian(v);
        data.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto put16 = [&data](quint16 v) {
        v = qToLittleEndian(v);
        data.append(reinterpret_cast<const char *>(&v), 2);
    };
    const quint32 bytes = quint32(samples.size() * 2);
    data.append("RIFF");
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(Rate);
    put32(Rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    for (qint16 s : samples)
        put16(quint16(s));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("utilities/sounds"));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // C major chime: C5 E5 G5 C6.
    const std::vector<Note> chime{{tone(3), 1}, {tone(7), 1}, {tone(10), 1}, {tone(15), 3}};
    // Eight bars in A minor, ending where they begin so that the loop is seamless.
    const std::vector<Note> song{{tone(0), 1}, {tone(3), 1}, {tone(7), 1},  {tone(3), 1},  {tone(5), 2},  {tone(3), 1},
                                 {tone(2), 1}, {tone(0), 1}, {tone(-2), 1}, {tone(-5), 2}, {tone(-4), 1}, {tone(0), 1},
                                 {tone(3), 2}, {tone(2), 1}, {tone(-2), 1}, {tone(0), 3},  {0, 1}};
    const bool ok = writeWave(QDir(folder).filePath(QStringLiteral("about.wav")), render(chime, 0.18)) &&
                    writeWave(QDir(folder).filePath(QStringLiteral("song.wav")), render(song, 0.3));
    if (!ok)
        std::fprintf(stderr, "cannot write the sounds into %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}
