#pragma once

// What the media benchmarks measure with, from outside the runner: the
// sound server's output read back from the null sink's monitor, and the
// screen's damage reports, each stamped with the steady clock as it
// arrives. Include it in benchmarks only (it needs xcb and xcb-damage).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QRect>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace mediabench {

inline double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds of the runner's clock (the low 32 bits of steady ms) to the
// full steady time near `reference`.
inline double unwrap(std::uint32_t ms, double reference)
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
        xcb_damage_query_version_reply_t *version =
            xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr);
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

inline void report(const char *what, QList<double> values)
{
    if (values.isEmpty()) {
        std::printf("%s: no measurements\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const double median =
        values.size() % 2 ? values[values.size() / 2] : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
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

// Lets the event loop run until `ready` holds, at most `ms` milliseconds.
template <typename Ready> bool waitUntil(Ready ready, int ms)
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

} // namespace mediabench
