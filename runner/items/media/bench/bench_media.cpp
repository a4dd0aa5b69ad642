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

#include <QProcess>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>
#include <QPointer>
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

namespace {

double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds of the runner's clock (the low 32 bits of steady ms) to the
// full steady time near `reference`.
double unwrap(std::uint32_t ms, double reference)
{
    const double wrap = 4294967296.0;
    double value = std::floor(reference / wrap) * wrap + ms;
    if (value - reference > wrap / 2)
        value -= wrap;
    return value;
}

// Records the monitor on a thread of its own and keeps, for every chunk,
// its arrival time; a sample's time is the earliest one consistent with
// every arrival.
class MonitorRecorder : public QObject
{
public:
    void begin()
    {
        // parec asks the server for a 5 ms capture latency, which the
        // toolkit's recorder cannot.
        m_recorder = new QProcess(this);
        connect(m_recorder, &QProcess::readyReadStandardOutput, this, [this] {
            const QByteArray bytes = m_recorder->readAllStandardOutput();
            const double now = steadyMs();
            QMutexLocker lock(&m_mutex);
            const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
            m_samples.insert(m_samples.end(), samples, samples + bytes.size() / 2);
            m_chunks.push_back({now, qsizetype(m_samples.size())});
        });
        m_recorder->start(QStringLiteral("parec"),
                          {QStringLiteral("--device=testsink.monitor"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                           QStringLiteral("--latency-msec=5"), QStringLiteral("--raw")});
        m_recorder->waitForStarted();
    }
    void end()
    {
        if (m_recorder) {
            m_recorder->terminate();
            m_recorder->waitForFinished(3000);
        }
    }
    qsizetype sampleCount()
    {
        QMutexLocker lock(&m_mutex);

        return qsizetype(m_samples.size());
    }
    // The time of the first sample above the threshold at or after `from`
    // (steady ms); -1 when none.
    double firstSound(double from)
    {
        QMutexLocker lock(&m_mutex);
        // A sample's time: the earliest one consistent with the arrivals of
        // the chunks near it (near, so that the server clock's drift over the
        // run does not count).
        double start = 0;
        for (const auto &[arrival, count] : m_chunks)
            if (std::abs(arrival - from) < 1000) {
                const double candidate = arrival - count * 1000.0 / 44100.0;
                start = start == 0 ? candidate : std::min(start, candidate);
            }
        if (start == 0)
            return -1;
        m_start = start;
        qsizetype first = qMax<qsizetype>(0, qsizetype((from - m_start) * 44.1) - 441);
        // The start of a sound: a loud sample after at least 20 ms of quiet.
        qsizetype quietSince = first;
        for (qsizetype i = first; i < qsizetype(m_samples.size()); ++i) {
            if (std::abs(m_samples[i]) <= 200)
                continue;
            if (i - quietSince >= 882)
                return m_start + i * 1000.0 / 44100.0;
            quietSince = i + 1;
        }
        return -1;
    }

private:
    QProcess *m_recorder = nullptr;
    QMutex m_mutex;
    std::vector<qint16> m_samples;
    std::vector<std::pair<double, qsizetype>> m_chunks;
    double m_start = 0;
};

// Damage reports of the whole screen, each with its arrival time.
class DamageWatcher
{
public:
    bool start()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr);
        if (!version)
            return false;
        free(version);
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_damage_id);
        m_firstEvent = extension->first_event;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), screen->root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
        m_thread = std::thread([this] {
            while (!m_stop) {
                xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
                if (!event) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }
                if ((event->response_type & 0x7f) == m_firstEvent + XCB_DAMAGE_NOTIFY) {
                    auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    const QRect area(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
                    const double time = steadyMs();
                    // What the screen's centre shows after this report.
                    quint32 centre = 0;
                    if (area.contains(QPoint(512, 384))) {
                        xcb_get_image_reply_t *image = xcb_get_image_reply(
                            m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 512, 384, 1, 1, ~0u),
                            nullptr);
                        if (image && xcb_get_image_data_length(image) >= 4)
                            std::memcpy(&centre, xcb_get_image_data(image), 4);
                        free(image);
                    }
                    QMutexLocker lock(&m_mutex);
                    m_reports.append({time, area, centre & 0xFFFFFF});
                }
                free(event);
            }
        });
        return true;
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    // The first report inside `area` after `from` of at least `pixels`
    // pixels; -1 when none.
    double firstIn(const QRect &area, double from, int pixels = 64)
    {
        QMutexLocker lock(&m_mutex);
        for (const Report &r : m_reports)
            if (r.time >= from && area.contains(r.area) && r.area.width() * r.area.height() >= pixels)
                return r.time;
        return -1;
    }
    // The first report after `from` after which the screen's centre shows `rgb`.
    double firstShowing(quint32 rgb, double from)
    {
        QMutexLocker lock(&m_mutex);
        for (const Report &r : m_reports)
            if (r.time >= from && r.centre == rgb)
                return r.time;
        return -1;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_firstEvent = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    struct Report
    {
        double time;
        QRect area;
        quint32 centre;
    };
    QList<Report> m_reports;
};

void report(const char *what, QList<double> values)
{
    if (values.isEmpty()) {
        std::printf("%s: no measurements\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const double median = values.size() % 2 ? values[values.size() / 2]
                                            : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    const double p95 = values[qsizetype((values.size() - 1) * 0.95)];
    const double p99 = values[qsizetype((values.size() - 1) * 0.99)];
    double sum = 0;
    double squares = 0;
    for (double v : std::as_const(values)) {
        sum += v;
        squares += v * v;
    }
    const double mean = sum / values.size();
    const double sd = values.size() > 1 ? std::sqrt(std::max(0.0, (squares - sum * mean) / (values.size() - 1))) : 0;
    std::printf("%s: n=%lld median %.2f ms, SD %.2f ms, min %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, "
                "worst %.2f ms\n",
                what, qlonglong(values.size()), median, sd, values.first(), p95, p99, values.last());
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template<typename Ready>
bool waitUntil(Ready ready, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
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
        if (!MediaTestEnvironment::writeWav(tone, 80, 1000) || !MediaTestEnvironment::makeClip(clip, QSize(320, 240), 10))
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
        QMetaObject::invokeMethod(&recorder, [&] { recorder.begin(); }, Qt::BlockingQueuedConnection);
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
        QMetaObject::invokeMethod(&recorder, [&] { recorder.end(); }, Qt::BlockingQueuedConnection);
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
                items << SessionRig::item(i, QStringLiteral("Image File"), QStringLiteral("pic%1").arg(i),
                                          {{QStringLiteral("FileName"), name},
                                           {QStringLiteral("Parameters"), QStringLiteral("(l1,t1)")}});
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
