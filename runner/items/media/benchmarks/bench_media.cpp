// Benchmark (not a test) of the media items on a private Xvfb and a
// PulseAudio null sink:
//   sound: recorded onset to the sound's first sample played by the server
//          (read back from the null sink's monitor), over 100 sound items;
//   movie: recorded onset to the movie's first frame on the screen (the X
//          server's DAMAGE reports for the video's rectangle), over 30 movies.
//   image: thirty 1024 by 768 picture items of a session answered by Space:
//          key press to the next picture's first pixels, and the stored
//          response time against key press minus the picture's first pixels.
// Run it from the build folder: ./benchmarks/bench_media
#include "MediaBenchProbes.h"
#include "MediaTestEnvironment.h"
#include "support/SessionRig.h"

#include "Ovidane.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/media/MediaWindows.h"
#include "runner/items/media/SoundClip.h"
#include "runner/items/media/fImage.h"
#include "runner/items/media/fMovie.h"
#include "runner/items/media/fSound.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace runner::engine;
using namespace runner::items;

namespace {

using namespace mediabench;

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void prepareFileEntry(const QString &video)
{
    SessionState &s = Session();
    s.CurrentItem = 0;
    s.FileList.resize(1);
    s.FileList[0].BG.FileName = QStringLiteral("none");
    s.FileList[0].BS.FileName = QStringLiteral("none");
    s.FileList[0].BV.FileName = video;
    s.CurrentFileEntry = 0;
}

} // namespace

int main(int argc, char *argv[])
{
    MediaTestEnvironment environment;
    if (!environment.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(environment.error()));
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        MediaWindows::Register();
        Twips::setPerPixel(15, 15);
        SessionState &s = Session();
        s.Settings.MuteSounds = true;
        s.Geometry.Width = 1024 * 15;
        s.Geometry.Height = 768 * 15;
        const QString folder = environment.folder();
        const QString tone = folder + QStringLiteral("/tone.wav");
        const QString clip = folder + QStringLiteral("/clip.webm");
        if (!MediaTestEnvironment::writeWav(tone, 80, 1000) ||
            !MediaTestEnvironment::makeClip(clip, QSize(320, 240), 10))
            return 1;

        // "bench_media pictures" measures the pictures alone.
        const bool picturesOnly = app.arguments().contains(QStringLiteral("pictures"));

        // ---- Sounds ----
        QList<double> soundDelays;
        QList<double> movieDelays;
        DamageWatcher damage;
        if (!damage.start()) {
            std::fprintf(stderr, "no DAMAGE extension\n");
            return 1;
        }
        if (!picturesOnly) {
            QMediaDevices::audioInputs();
            settle(1000);
            QThread recorderThread;
            MonitorRecorder recorder;
            recorder.moveToThread(&recorderThread);
            recorderThread.start();
            QMetaObject::invokeMethod(
                &recorder, [&] { recorder.begin(); }, Qt::BlockingQueuedConnection);
            settle(2000); // the recorder is running
            QList<double> soundOnsets;
            for (int i = 0; i < 100; ++i) {
                prepareFileEntry(QStringLiteral("none"));
                s.SoundFile = tone;
                QPointer<fSound> window = new fSound;
                window->Load();
                if (!waitUntil([&] { return window && window->MediaPlayer1()->isPlaying(); }, 5000)) {
                    std::printf("sound %d did not start\n", i);
                    continue;
                }
                const double onset = unwrap(Session().ItemOnsetTime, steadyMs());
                settle(250);
                soundOnsets << onset;
                if (window)
                    window->Bar1_ButtonDown(QStringLiteral("Continue"), QString());
                settle(60);
            }
            settle(500);
            QMetaObject::invokeMethod(
                &recorder, [&] { recorder.end(); }, Qt::BlockingQueuedConnection);
            for (double onset : std::as_const(soundOnsets))
                if (const double first = recorder.firstSound(onset - 100); first > 0)
                    soundDelays << first - onset;
            if (!soundDelays.isEmpty())
                std::printf("first sound of the run: %.2f ms\n", soundDelays.first());
            recorderThread.quit();
            recorderThread.wait();
            std::printf("monitor: %lld samples recorded\n", qlonglong(recorder.sampleCount()));
            report("sound onset to first sample at the server", soundDelays);

            // ---- Movies ----
            for (int i = 0; i < 30; ++i) {
                prepareFileEntry(clip);
                QPointer<fMovie> window = new fMovie;
                window->Load();
                const double onset = unwrap(Session().ItemOnsetTime, steadyMs());
                if (!waitUntil([&] { return window && window->Ovidane1()->isVisible(); }, 5000))
                    continue;
                settle(100);
                const QRect area(window->Ovidane1()->mapToGlobal(QPoint(0, 0)), window->Ovidane1()->size());
                const double first = damage.firstIn(area, onset - 20);
                if (first > 0)
                    movieDelays << first - onset;
                waitUntil([&] { return !window; }, 5000);
                settle(50);
            }
            report("movie onset to first frame on the screen", movieDelays);
        }

        // ---- Pictures ----
        QList<double> keyToPixels;
        QList<double> timeErrors;
        {
            SessionRig rig;
            MediaWindows::Register(rig.factory);
            Session().ScreenWidth = 1024 * 15;
            Session().ScreenHeight = 768 * 15;
            QList<QVariantMap> items;
            constexpr int count = 31;
            for (int i = 1; i <= count; ++i) {
                const QString name = QStringLiteral("p%1.png").arg(i % 2);
                items << SessionRig::item(
                    i, QStringLiteral("Image File"), QStringLiteral("pic%1").arg(i),
                    {{QStringLiteral("FileName"), name}, {QStringLiteral("Parameters"), QStringLiteral("(l1,t1)")}});
            }
            for (int k = 0; k < 2; ++k) {
                QImage picture(1024, 768, QImage::Format_RGB32);
                picture.fill(k ? QColor(230, 230, 40) : QColor(40, 40, 230));
                picture.save(rig.experimentFolder() + QStringLiteral("/p%1.png").arg(k));
            }
            rig.createQuestionnaire(QStringLiteral("pictures.que"), items);
            rig.createExperiment(QStringLiteral("pictures.exp"),
                                 {SessionRig::entry(QStringLiteral("1"), 1, QStringLiteral("pictures.que"))});
            const double sessionStart = steadyMs();
            if (!rig.start(QStringLiteral("pictures.exp"), QStringLiteral("B1"), QStringLiteral("1"))) {
                std::fprintf(stderr, "the picture session did not start\n");
                return 1;
            }
            Session().Geometry.Width = 1024 * 15;
            Session().Geometry.Height = 768 * 15;
            const quint32 colours[2] = {0x2828E6, 0xE6E628};
            double shownAt = damage.firstShowing(colours[1], sessionStart);
            QList<double> keys, firstPixels;
            for (int i = 1; i < count; ++i) {
                waitUntil([&] { return qobject_cast<fImage *>(rig.window()) != nullptr; }, 5000);
                settle(300 + (i * 37) % 200);
                QWidget *window = rig.window();
                if (!window) {
                    std::fprintf(stderr, "no picture window at item %d\n", i);
                    break;
                }
                const double key = steadyMs();
                QTest::keyClick(window, Qt::Key_Space);
                settle(100);
                const double next = damage.firstShowing(colours[(i + 1) % 2], key);
                keys << key;
                firstPixels << shownAt;
                if (next > 0)
                    keyToPixels << next - key;
                shownAt = next;
            }
            settle(300);
            if (QWidget *last = rig.window())
                QTest::keyClick(last, Qt::Key_Space);
            waitUntil([&] { return !rig.sessionRunning(); }, 10000);
            for (int i = 1; i <= keys.size() && rig.output->written; ++i)
                if (firstPixels[i - 1] > 0)
                    timeErrors << rig.output->ResponseTimes(1, i, 1) - (keys[i - 1] - firstPixels[i - 1]);
        }
        damage.stop();
        report("picture: key press to the next picture's first pixels", keyToPixels);
        report("picture: stored response time minus (key press - first pixels)", timeErrors);
        result = (!picturesOnly && (soundDelays.isEmpty() || movieDelays.isEmpty())) || keyToPixels.isEmpty() ? 1 : 0;
    }
    environment.stop();
    return result;
}
