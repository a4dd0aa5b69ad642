// Benchmark (not a test): the voice key's accuracy and the memory of a full
// capture, through the real capture API fed by a private PulseAudio server's
// pipe source. Run from the build folder:
//   ./benchmarks/bench_voicekey            200 bursts, then a 360 s capture
//   ./benchmarks/bench_voicekey 50 60      50 bursts, then a 60 s capture
// Each burst starts at a random offset of 300..1500 ms after the reference;
// the error is the measured time less the burst's own time in the stream.
#include "platform/testing/PulseTestServer.h"
#include "runner/items/measure/clVoxTime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace runner::items;

namespace {

std::uint32_t runnerClock(double ms)
{
    return std::uint32_t(std::uint64_t(std::floor(ms)));
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    PulseTestServer pulse(clVoxTime::SampleRate);
    QString error;
    if (!pulse.start(&error)) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(error));
        return 1;
    }
    QGuiApplication app(argc, argv);
    const int bursts = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int captureSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 360;

    clVoxTime vox;
    vox.Threshold = 20;
    std::vector<double> errors;
    QRandomGenerator random(20261227);
    for (int i = 0; i < bursts; ++i) {
        pulse.hold(128);
        qint32 result = -1;
        bool onset = false;
        auto onsetConnection = QObject::connect(&vox, &clVoxTime::voiceOnset, [&] { onset = true; });
        auto measuredConnection =
            QObject::connect(&vox, &clVoxTime::measured, [&](qint32 r, const QString &) { result = r; });
        if (!vox.getVoxTime(QString())) {
            std::fprintf(stderr, "capture failed: %s\n", qPrintable(vox.errorText()));
            return 1;
        }
        waitMs(30);
        const double reference = nowMs();
        const std::uint32_t t0 = runnerClock(reference);
        vox.setReference(t0);
        const int offset = 300 + int(random.bounded(1201));
        const double due = pulse.play({}, 128);
        const qint64 silence = std::max<qint64>(0, std::llround((t0 + offset - due) * clVoxTime::SampleRate / 1000.0));
        QByteArray sound(silence, char(128));
        for (int k = 0; k < clVoxTime::SampleRate / 5; ++k)
            sound.append(char((k / 50) % 2 ? 200 : 56));
        const double start = pulse.play(sound, 128);
        const std::uint32_t burst = runnerClock(start + double(silence) * 1000.0 / clVoxTime::SampleRate);
        while (!onset && nowMs() - reference < offset + 3000)
            waitMs(5);
        vox.raiseEndSignal(runnerClock(nowMs()));
        while (result < 0 && nowMs() - reference < offset + 4000)
            waitMs(5);
        QObject::disconnect(onsetConnection);
        QObject::disconnect(measuredConnection);
        if (result < 0) {
            std::fprintf(stderr, "burst %d: no result\n", i);
            return 1;
        }
        errors.push_back(double(result) - double(qint32(burst - t0)));
    }
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    const double n = double(errors.size());
    const double median =
        sorted.size() % 2 ? sorted[sorted.size() / 2] : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    const double mean = std::accumulate(errors.begin(), errors.end(), 0.0) / n;
    double squares = 0;
    for (double e : errors)
        squares += (e - mean) * (e - mean);
    const double sd = errors.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
    const double worst = std::max(std::abs(sorted.front()), std::abs(sorted.back()));
    std::printf("voice key error over %d bursts (ms): median %.2f, mean %.2f, SD %.2f, worst %.0f (range %.0f..%.0f)\n",
                bursts, median, mean, sd, worst, sorted.front(), sorted.back());

    // Memory: one measurement that runs for the whole capture buffer.
    pulse.hold(128);
    const long before = statusKb("VmRSS:");
    vox.Threshold = 200;
    vox.getVoxTime(QString());
    vox.setReference(runnerClock(nowMs()));
    long peakDuring = before;
    for (int s = 0; s < captureSeconds; ++s) {
        waitMs(1000);
        peakDuring = std::max(peakDuring, statusKb("VmRSS:"));
    }
    const qsizetype captured = vox.recording().size();
    vox.raiseEndSignal(runnerClock(nowMs()));
    waitMs(500);
    std::printf("capture of %d s: %lld samples kept; resident %.1f MB before, %.1f MB at most during it "
                "(high-water mark %.1f MB)\n",
                captureSeconds, (long long)captured, before / 1024.0, peakDuring / 1024.0, statusKb("VmHWM:") / 1024.0);
    vox.voxTimeCleanUp();
    return 0;
}
