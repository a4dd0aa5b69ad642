// Benchmark (not a test) of the device windows' timing, on a private Xvfb
// and a PulseAudio null sink:
//   markers: a real session of rating-scale items, each with a 10 ms port
//            marker, on a fake port that stamps every write with the steady
//            clock: the write against the item's first pixels on the screen
//            (the X server's DAMAGE reports) and against the recorded onset,
//            and the length of each pulse;
//   probes:  probe tones of a probe set against their scheduled onsets, the
//            tone's first sample read back from the null sink's monitor.
// Run it from the build folder: ./benchmarks/bench_devices [markers] [tones]
#include "MediaBenchProbes.h"
#include "MediaTestEnvironment.h"
#include "SessionRig.h"
#include "platform/testing/FakeParallelPorts.h"

#include "platform/ParallelPorts.h"
#include "runner/engine/SessionState.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/measure/DeviceWindows.h"
#include "runner/items/measure/fProbe.h"
#include "runner/shell/tests/support/InstalledDeviceServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

using namespace mediabench;
using namespace Qt::StringLiterals;

namespace {

double steadyOf(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration<double, std::milli>(at.time_since_epoch()).count();
}

void markers(int count)
{
    SessionRig rig;
    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);
    DamageWatcher watcher;
    if (!watcher.start()) {
        std::printf("markers: the screen cannot be watched\n");
        return;
    }
    QList<QVariantMap> items;
    for (int i = 1; i <= count + 1; ++i)
        items.append(
            SessionRig::item(i, u"Scale Response"_s, u"v%1"_s.arg(i), {{u"Parameters"_s, u"(p5,<1:888:10x)"_s}}));
    rig.createQuestionnaire(u"markers.que"_s, items);
    rig.createExperiment(u"markers.exp"_s, {SessionRig::entry(u"1"_s, 1, u"markers.que"_s)});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    double keySent = steadyOf(std::chrono::steady_clock::now());
    if (!rig.start(u"markers.exp"_s, u"B1"_s, u"1"_s)) {
        std::printf("markers: the session did not start\n");
        return;
    }
    QList<double> toPixels, toOnset, pulses;
    for (int i = 0; i <= count; ++i) {
        const qsizetype writesBefore = qsizetype(i) * 2;
        if (!waitUntil([&] { return ports.writes().size() > writesBefore; }, 5000)) {
            std::printf("markers: item %d sent no marker\n", i + 1);
            break;
        }
        const double write = steadyOf(ports.writes().at(writesBefore).at);
        const double onset = unwrap(Session().ItemOnsetTime, write);
        // The end of the pulse, then the answer.
        waitUntil([&] { return ports.writes().size() > writesBefore + 1; }, 1000);
        QTest::qWait(250); // the rating scale takes keys 200 ms after its onset
        const double pixels = watcher.firstIn(screen, keySent, 200 * 200);
        if (i > 0) { // the first item is the warm-up
            if (pixels > 0)
                toPixels.append(write - pixels);
            toOnset.append(write - onset);
            if (ports.writes().size() > writesBefore + 1)
                pulses.append(steadyOf(ports.writes().at(writesBefore + 1).at) - write);
        }
        keySent = steadyOf(std::chrono::steady_clock::now());
        if (auto *window = qobject_cast<fScale *>(rig.window()))
            QTest::keyClick(window, Qt::Key_3);
    }
    waitUntil([&] { return !rig.sessionRunning(); }, 10000);
    watcher.stop();
    report("marker write minus the item's first pixels (DAMAGE)", toPixels);
    report("marker write minus the recorded onset (whole ms of the runner's clock)", toOnset);
    report("10 ms pulse, write to reset", pulses);
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("targets: marker median below 0.5 ms after the first pixels: %s; pulse within 1 ms of 10 ms: %s\n",
                !toPixels.isEmpty() && median(toPixels) < 0.5 ? "met" : "MISSED",
                !pulses.isEmpty() && std::abs(median(pulses) - 10) <= 1 &&
                        std::abs(*std::max_element(pulses.begin(), pulses.end()) - 10) <= 1
                    ? "met"
                    : "MISSED");
}

void tones(const QString &folder, int count)
{
    SessionState &s = Session();
    s.Identity.ExperimentFolder = folder;
    s.Identity.DataRoot = folder;
    s.Identity.SubjectId = u"B1"_s;
    // One set: a tone every 1.2 s, each with a short response window.
    QByteArray probes = "set,name,stimulus,min,max,keys\r\n";
    for (int i = 0; i < count; ++i) {
        const int at = 1000 + 1200 * i;
        probes += QByteArray("1,t") + QByteArray::number(i) + ",\"tone(1000,60,,150)\"," + QByteArray::number(at) +
                  ',' + QByteArray::number(at) + ",57\r\n";
    }
    QFile file(folder + u"/probes.csv"_s);
    if (!file.open(QIODevice::WriteOnly) || file.write(probes) != probes.size())
        return;
    file.close();
    MonitorRecorder monitor;
    monitor.begin();
    QTest::qWait(500);
    fProbe probe([](std::int16_t, std::int16_t, double) {});
    probe.Load();
    const double start = steadyMs();
    probe.StartProbe(1);
    QList<double> late;
    for (int i = 0; i < count; ++i) {
        const double scheduled = start + 1000 + 1200 * i;
        waitUntil([&] { return steadyMs() > scheduled + 400; }, 5000);
        const double sound = monitor.firstSound(scheduled - 300);
        if (sound > 0)
            late.append(sound - scheduled);
    }
    probe.Unload();
    monitor.end();
    report("probe tone's first sample minus its scheduled onset", late);
    auto sorted = late;
    std::sort(sorted.begin(), sorted.end());
    std::printf("target: median below 10 ms: %s\n",
                !sorted.isEmpty() && sorted[sorted.size() / 2] < 10 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    const int markerCount = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    const int toneCount = argc > 2 ? std::max(5, std::atoi(argv[2])) : 100;
    MediaTestEnvironment environment;
    if (!environment.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(environment.error()));
        return 1;
    }
    {
        QApplication app(argc, argv);
        markers(markerCount);
        QTemporaryDir folder;
        tones(folder.path(), toneCount);
    }
    environment.stop();
    return 0;
}
