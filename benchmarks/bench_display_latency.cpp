// Display-level timing of the runner, measured from outside as a camera and a
// key robot would: on a private Xvfb, the installed Sorvanta executable (the
// build's output folder) is started as a user starts it and runs a
// questionnaire of rating-scale items with response times written. The
// benchmark watches the screen with the X DAMAGE extension and, a fixed
// 400 ms after each item's first pixels, presses a key through XTEST, holding
// it 60 ms. Afterwards it reads the session's data file and reports
//   - recorded response time minus the true one (median, SD, worst, and the
//     number of items off by more than 2 ms), the true one being key press
//     minus the item's first pixels;
//   - key press to the next item's first pixels (median, 99th percentile);
// and the same key-to-pixels figures for a minimal Qt window that only
// swaps a label on a key (the platform's floor), in the same run.
//
// The session runs twice: started with the codes on its command line
// ("Sorvanta <folder>/latency.exp,1,1"), and started on the experiment alone,
// the codes dialog answered with Enter in both boxes as an experimenter does.
// Nothing of the program is switched off: its own dialogs, its settings in a
// fresh user configuration folder, the caret's flashing (the watcher ignores
// pictures narrower or lower than a caret's).
//
// Clocks: the true times are CLOCK_MONOTONIC readings (nanoseconds) taken
// here as the damage arrives (no later than the end of the millisecond the
// server stamped the drawing with) and as the key is sent. The instruments'
// own delays are counted apart: a key the X server stamped over a
// millisecond after it was sent (its clock read right after the key), a
// picture whose report reached the watcher over a millisecond after the
// server's time in it. Where the X server stamped keys late, the figures
// are given also over the keys it stamped on time (the runner can read no
// other time than the stamp), and the targets are judged on those. On Xvfb the server's
// time (the timestamps of its events, read through the SYNC extension's
// SERVERTIME counter) is the same monotonic clock in whole milliseconds; the
// benchmark checks that by bracketing counter reads with its own clock and
// prints the offset it finds.
//
// With --text the run measures the text answer items instead, over a
// questionnaire of fill-in-the-blank items timed from their first key (a
// digit typed 400 ms after the item's first pixels, then Enter) and essays
// timing their spaces (typed 400, 700 and 1000 ms after the first pixels,
// then Esc): each recorded first-key time and each time of the essays'
// key-press files minus the true one (median, SD, worst).
//
// With --load N, N busy processes run beside the runner for the whole run at
// normal priority: N - 1 spinning, one writing a file and syncing it after
// every block, as a virus scan, an indexer or an update would.
//
// Run from the build folder: ./benchmarks/bench_display_latency [items]
// [--load N] [--realtime-runner] [--text] [--program PATH]; --realtime-runner
// runs the runner and the floor window at the watcher's real-time priority
// too, as on a machine given to the session; --program runs another
// installed Sorvanta than the build's own.
#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"
#include "platform/testing/ScriptedDialogService.h"
#include "platform/ui/XcbServerTime.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int DefaultItems = 300;
constexpr double AnswerDelayMs = 400;
constexpr double HoldMs = 60;
// The text phase: the essays' timed key and when it is typed; then when each
// item is ended (Enter after the fill-in digit, Esc after the essay).
const double EssayKeyDelaysMs[] = {400, 700, 1000};
constexpr double FillEndMs = 550;
constexpr double EssayEndMs = 1200;
// A caret's repaint is a few pixels wide; every picture the benchmark waits
// for (a new item, a typed digit) is wider and higher than this.
constexpr int CaretSizePx = 16;
// An error beyond this is one a researcher would notice in a trial.
constexpr double OffLimitMs = 2;
const char FloorRole[] = "--floor";
const char SpinRole[] = "--busy-spin";
const char WriteRole[] = "--busy-write";

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepUntil(double targetMs)
{
    // Sleep to a millisecond before, then spin: the press lands within microseconds.
    for (;;) {
        const double left = targetMs - monotonicMs();
        if (left <= 0)
            return;
        if (left > 1.5) {
            const double ms = left - 1.0;
            timespec ts{time_t(ms / 1000), long(std::fmod(ms, 1000.0) * 1e6)};
            nanosleep(&ts, nullptr);
        }
    }
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QByteArray loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 3 ? fields[0] + ' ' + fields[1] + ' ' + fields[2] : QByteArray("?");
}

// A process started here ends with the benchmark, however the benchmark ends.
void endsWithBenchmark(QProcess &child)
{
    child.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// ---- The load: busy processes that end with the benchmark ----

// A load process dies with the benchmark, however the benchmark ends.
bool tieToParent(const char *parentPid)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return getppid() == pid_t(std::atol(parentPid));
}

int runSpin(int argc, char *argv[])
{
    if (argc < 3 || !tieToParent(argv[2]))
        return 1;
    volatile std::uint64_t turns = 0;
    for (;;)
        turns = turns + 1;
}

int runWrite(int argc, char *argv[])
{
    if (argc < 4 || !tieToParent(argv[2]))
        return 1;
    const QByteArray path = QByteArray(argv[3]) + "/load.bin";
    std::vector<char> block(256 * 1024);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 2654435761u >> 13);
    for (;;) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return 1;
        // 16 MB a round, each block synced to the disk before the next.
        for (int i = 0; i < 64; ++i) {
            block[size_t(i)] ^= 1;
            if (::write(fd, block.data(), block.size()) < 0)
                break;
            ::fsync(fd);
        }
        ::close(fd);
    }
}

class Load
{
public:
    // Starts `count` busy processes at this process's (normal) priority.
    bool start(int count, const QString &folder)
    {
        const QString parent = QString::number(QCoreApplication::applicationPid());
        for (int i = 0; i < count; ++i) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->setStandardOutputFile(QProcess::nullDevice());
            if (i == 0)
                child->start(QCoreApplication::applicationFilePath(), {QLatin1String(WriteRole), parent, folder});
            else
                child->start(QCoreApplication::applicationFilePath(), {QLatin1String(SpinRole), parent});
            if (!child->waitForStarted(5000))
                return false;
            m_children.push_back(std::move(child));
        }
        return true;
    }

    ~Load()
    {
        for (auto &child : m_children)
            child->kill();
        for (auto &child : m_children)
            child->waitForFinished(3000);
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_children;
};

// ---- The floor: a window that only swaps a label on a key ----

class FloorWindow : public QLabel
{
public:
    FloorWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAlignment(Qt::AlignCenter);
        QFont big = font();
        big.setPointSize(28);
        setFont(big);
        setText(u"Item 1"_s);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        setText(u"Item %1"_s.arg(++m_item));
        event->accept();
    }

private:
    int m_item = 1;
};

int runFloor(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    say("ready");
    return QApplication::exec();
}

// ---- The watcher ----

struct XServer
{
    QProcess process;
    QString display;

    bool start()
    {
        process.setProgram(u"Xvfb"_s);
        endsWithBenchmark(process);
        process.setArguments(
            {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForStarted(5000))
            return false;
        QByteArray line;
        while (!line.endsWith('\n') && process.waitForReadyRead(10000))
            line += process.readAllStandardOutput();
        const QByteArray number = line.trimmed();
        if (number.isEmpty())
            return false;
        display = u":"_s + QString::fromLatin1(number);
        return true;
    }

    ~XServer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }
};

class Watcher
{
public:
    bool open(const QString &display)
    {
        m_c = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        m_damage = xcb_generate_id(m_c);
        // One event for every drawing on the screen, with its rectangle, so
        // that a caret's flashing can be told from a picture.
        xcb_damage_create(m_c, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        findKey();
        xcb_flush(m_c);
        return m_key != 0;
    }

    ~Watcher()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // Forgets what was drawn so far: the next event is the next picture.
    void arm()
    {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c))
            std::free(event);
    }

    // The monotonic time at which the first picture was drawn, or nothing by
    // the deadline: when its report arrived, unless that was later than the
    // end of the millisecond the server stamped the drawing with (the report
    // held up in the server or this process run late), then that end.
    // Watching for the next item (`spin`), it does not sleep: a watcher woken
    // from sleep on an idle machine notices a report up to a millisecond late.
    std::optional<double> waitForDamage(double deadlineMs, bool spin = false)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                bool picture = false;
                if ((event->response_type & 0x7f) == m_damageEvent) {
                    const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
                    picture = damage->area.width >= CaretSizePx && damage->area.height >= CaretSizePx;
                    m_lastDrawn = damage->timestamp;
                }
                std::free(event);
                if (picture) {
                    const double seen = monotonicMs();
                    m_lastSeenLate = seen - double(m_lastDrawn);
                    return std::min(seen, double(m_lastDrawn) + 1);
                }
            }
            const double left = deadlineMs - monotonicMs();
            if (left <= 0)
                return std::nullopt;
            if (spin) {
                sched_yield(); // to the X server, should it share this core
                continue;
            }
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, int(std::ceil(left)));
        }
    }

    // How long after the server drew the last picture waited for this
    // watcher saw it (the server's millisecond, so 0 to 1 ms on time).
    double lastSeenLate() const { return m_lastSeenLate; }

    // Waits until nothing has been drawn for quietMs.
    void settle(double quietMs)
    {
        arm();
        while (waitForDamage(monotonicMs() + quietMs))
            arm();
    }

    void key(bool press) { key(m_key, press); }

    void key(xcb_keycode_t code, bool press)
    {
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

    // Presses and releases `code` as a person types it.
    void type(xcb_keycode_t code)
    {
        key(code, true);
        sleepUntil(monotonicMs() + HoldMs);
        key(code, false);
    }

    // The keycode typing `keysym` unshifted, 0 for none.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, std::uint8_t(count)), nullptr);
        if (!map)
            return 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t found = 0;
        for (int k = 0; k < count && !found; ++k)
            if (syms[k * map->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + k);
        std::free(map);
        return found;
    }

    // Whether a window titled `title` is on the screen.
    bool showsWindow(const QByteArray &title)
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr), &std::free);
        if (!tree)
            return false;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr), &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
                xcb_get_property_reply(
                    m_c, xcb_get_property(m_c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr),
                &std::free);
            if (name && QByteArray(static_cast<const char *>(xcb_get_property_value(name.get())),
                                   xcb_get_property_value_length(name.get())) == title)
                return true;
        }
        return false;
    }

    // The server's clock now (0 where it has none): read right after a key,
    // how late the server took it.
    double serverNow()
    {
        if (!m_serverTime)
            m_serverTime = platform::FindServerTimeCounter(m_c);
        return double(platform::ReadServerTime(m_c, m_serverTime).value_or(0));
    }

    // Server time minus the monotonic clock, in ms, over bracketed reads.
    std::pair<double, double> serverClockOffset()
    {
        const std::uint32_t counter = platform::FindServerTimeCounter(m_c);
        double low = -1e9, high = 1e9;
        for (int i = 0; i < 50 && counter != 0; ++i) {
            const double before = monotonicMs();
            const std::optional<std::uint64_t> time = platform::ReadServerTime(m_c, counter);
            const double after = monotonicMs();
            if (!time)
                break;
            const double server = double(*time);
            // server = floor(monotonic + offset) read between before and after.
            low = std::max(low, server - after);
            high = std::min(high, server + 1 - before);
        }
        return {low, high};
    }

private:
    void findKey() { m_key = keycodeOf(0x33); } // "3": point 3 of the scale

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_damage_damage_t m_damage = 0;
    std::uint8_t m_damageEvent = 0;
    xcb_keycode_t m_key = 0;
    std::uint32_t m_serverTime = 0;
    std::uint32_t m_lastDrawn = 0;
    double m_lastSeenLate = 0;
};

struct Trial
{
    double firstPixels = 0; // the item's first damage
    double press = 0;       // its key sent
    double nextPixels = 0;  // the next picture's first damage (0: none came)
    double serverLag = 0;   // the server's clock after taking the key, minus the key's millisecond
    double seenLate = 0;    // the first pixels seen after the server drew them (Watcher::lastSeenLate)
};

// Drives `items` answers after a warm-up key on the window already shown;
// the trials are the items after the warm-up one.
std::vector<Trial> drive(Watcher &watcher, int items)
{
    std::vector<Trial> trials;
    watcher.settle(300);
    // The warm-up: the first item answered at once, its successor's first
    // pixels start the measured items.
    watcher.arm();
    watcher.key(true);
    std::optional<double> shown = watcher.waitForDamage(monotonicMs() + 3000);
    double seenLate = watcher.lastSeenLate();
    sleepUntil(monotonicMs() + HoldMs);
    watcher.key(false);
    for (int i = 0; i < items && shown; ++i) {
        Trial trial;
        trial.firstPixels = *shown;
        trial.seenLate = seenLate;
        sleepUntil(trial.firstPixels + AnswerDelayMs - 20);
        watcher.arm();
        sleepUntil(trial.firstPixels + AnswerDelayMs);
        watcher.key(true);
        trial.press = monotonicMs();
        trial.serverLag = watcher.serverNow() - std::floor(trial.press);
        shown = watcher.waitForDamage(trial.press + HoldMs, true);
        sleepUntil(trial.press + HoldMs);
        watcher.key(false);
        if (!shown)
            shown = watcher.waitForDamage(trial.press + 3000, true);
        trial.nextPixels = shown ? *shown : 0;
        seenLate = watcher.lastSeenLate();
        trials.push_back(trial);
        if (i + 1 == items)
            break;
    }
    return trials;
}

struct TextTrial
{
    double firstPixels = 0;
    std::vector<double> presses;    // the timed keys sent
    std::vector<double> serverLags; // as Trial::serverLag, for each
    double seenLate = 0;            // as Trial::seenLate
};

// Types `key` at each of `delays` after the item's first pixels, then `end`
// at `endDelay`; returns the next item's first pixels.
std::optional<double> answerText(Watcher &watcher, TextTrial &trial, xcb_keycode_t key,
                                 const std::vector<double> &delays, xcb_keycode_t end, double endDelay)
{
    for (double delay : delays) {
        sleepUntil(trial.firstPixels + delay);
        watcher.key(key, true);
        const double press = monotonicMs();
        trial.presses.push_back(press);
        trial.serverLags.push_back(watcher.serverNow() - std::floor(press));
        sleepUntil(press + HoldMs);
        watcher.key(key, false);
    }
    sleepUntil(trial.firstPixels + endDelay - 20);
    watcher.arm();
    sleepUntil(trial.firstPixels + endDelay);
    watcher.key(end, true);
    const double press = monotonicMs();
    std::optional<double> shown = watcher.waitForDamage(press + HoldMs, true);
    sleepUntil(press + HoldMs);
    watcher.key(end, false);
    if (!shown)
        shown = watcher.waitForDamage(press + 3000, true);
    return shown;
}

struct TextKeys
{
    xcb_keycode_t digit = 0, space = 0, enter = 0, escape = 0;
};

// A warm-up fill-in item answered at once, then `fills` fill-in items and
// `essays` essays; the last Esc ends the session.
std::vector<TextTrial> driveText(Watcher &watcher, const TextKeys &keys, int fills, int essays)
{
    std::vector<TextTrial> trials;
    watcher.settle(300);
    TextTrial warmUp;
    warmUp.firstPixels = monotonicMs();
    std::optional<double> shown = answerText(watcher, warmUp, keys.digit, {0}, keys.enter, 100);
    const std::vector<double> essayDelays(std::begin(EssayKeyDelaysMs), std::end(EssayKeyDelaysMs));
    for (int i = 0; i < fills + essays && shown; ++i) {
        TextTrial trial;
        trial.firstPixels = *shown;
        trial.seenLate = watcher.lastSeenLate();
        if (i < fills)
            shown = answerText(watcher, trial, keys.digit, {AnswerDelayMs}, keys.enter, FillEndMs);
        else
            shown = answerText(watcher, trial, keys.space, essayDelays, keys.escape, EssayEndMs);
        trials.push_back(trial);
    }
    return trials;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[index];
}

struct Spread
{
    double median = 0, sd = 0, worst = 0, p99 = 0;
};

Spread spreadOf(const std::vector<double> &values)
{
    Spread s;
    if (values.empty())
        return s;
    s.median = percentile(values, 0.5);
    s.p99 = percentile(values, 0.99);
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    double square = 0;
    for (double v : values) {
        square += (v - mean) * (v - mean);
        s.worst = std::max(s.worst, std::abs(v));
    }
    s.sd = std::sqrt(square / double(values.size()));
    return s;
}

// Key press to the next picture, for every trial whose next picture came.
std::vector<double> keyToPixels(const std::vector<Trial> &trials, size_t count)
{
    std::vector<double> values;
    for (size_t i = 0; i < std::min(count, trials.size()); ++i)
        if (trials[i].nextPixels > 0)
            values.push_back(trials[i].nextPixels - trials[i].press);
    return values;
}

// latency.exp running one questionnaire of `rows` (numbered in order).
void createDocuments(const QString &folder, const QString &questionnaire, const QList<QVariantMap> &rows)
{
    {
        platform::Database db = platform::Database::create(QDir(folder).filePath(questionnaire));
        db.createTable(docfiles::DocumentSchema::QuestionnaireRow());
        db.createTable(docfiles::DocumentSchema::DocumentInfoRow(docfiles::DocumentKind::Questionnaire));
        db.beginTransaction();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QVariantMap row = rows.at(i);
            row.insert(u"QuestionNumber"_s, int(i + 1));
            row.insert(u"WriteRT"_s, -1);
            db.addRow(docfiles::DocumentSchema::rowTableName(), row);
        }
        db.addRow(docfiles::DocumentSchema::infoTableName(docfiles::DocumentKind::Questionnaire));
        db.commit();
    }
    platform::Database db = platform::Database::create(QDir(folder).filePath(u"latency.exp"_s));
    db.createTable(docfiles::DocumentSchema::ExperimentRow());
    db.createTable(docfiles::DocumentSchema::DocumentInfoRow(docfiles::DocumentKind::Experiment));
    db.beginTransaction();
    db.addRow(docfiles::DocumentSchema::rowTableName(),
              {{u"Condition"_s, u"1"_s}, {u"Position"_s, 1}, {u"File"_s, questionnaire}});
    db.addRow(docfiles::DocumentSchema::infoTableName(docfiles::DocumentKind::Experiment));
    db.commit();
}

void createDocuments(const QString &folder, int items)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= items; ++i)
        rows.append({{u"QuestionType"_s, u"Scale Response"_s},
                     {u"VariableName"_s, u"v%1"_s.arg(i)},
                     {u"Parameters"_s, u"(p5)"_s},
                     {u"QuestionWording"_s, u"Item %1: how much do you agree?"_s.arg(i)},
                     {u"TextLabel1"_s, u"Not at all"_s},
                     {u"TextLabel5"_s, u"Very much"_s}});
    createDocuments(folder, u"scale.que"_s, rows);
}

// Fill-in-the-blank items v1..v(fills) timed from their first key, then
// essays e1..e(essays) timing every space.
void createTextDocuments(const QString &folder, int fills, int essays)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= fills; ++i)
        rows.append({{u"QuestionType"_s, u"Fill-in-the-Blank"_s},
                     {u"VariableName"_s, u"v%1"_s.arg(i)},
                     {u"Parameters"_s, u"(k1)"_s},
                     {u"QuestionWording"_s, u"Item %1: how many hours did you sleep?"_s.arg(i)}});
    for (int i = 1; i <= essays; ++i)
        rows.append({{u"QuestionType"_s, u"Essay"_s},
                     {u"VariableName"_s, u"e%1"_s.arg(i)},
                     {u"Parameters"_s, u"(k32)"_s},
                     {u"QuestionWording"_s, u"Essay %1: tell us about your day."_s.arg(i)}});
    createDocuments(folder, u"text.que"_s, rows);
}

// The times of the key-press file of essay `var` (its one session's line).
std::vector<double> keyPressTimes(const QString &folder, const QString &var)
{
    QDirIterator it(folder, {var + u"_keypress.csv"_s}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return {};
    QFile file(it.next());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().trimmed().split(',');
    // Subject, condition, experiment, settings, date and time come first.
    std::vector<double> times;
    for (qsizetype i = 6; i < fields.size(); ++i)
        times.push_back(fields.at(i).toDouble());
    return times;
}

// The recorded response times of v1..vN from the session's data file (.csv
// with its header line), 0 for a missing one.
std::vector<double> recordedTimes(const QString &folder, int items)
{
    QDirIterator it(folder, {u"*.csv"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        QList<QByteArray> header, row;
        for (const QByteArray &line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            if (header.isEmpty() && line.startsWith("Subject,"))
                header = line.trimmed().split(',');
            else
                row = line.trimmed().split(',');
        }
        if (header.isEmpty() || row.isEmpty())
            continue;
        std::vector<double> times(size_t(items) + 1, 0);
        for (int c = 0; c < header.size() && c < row.size(); ++c) {
            const QByteArray name = header.at(c);
            if (name.startsWith("tv"))
                if (const int item = name.mid(2).toInt(); item >= 1 && item <= items)
                    times[size_t(item)] = row.at(c).toDouble();
        }
        return times;
    }
    return {};
}

bool waitForLine(QProcess &child, const QByteArray &wanted, int timeoutMs)
{
    QByteArray seen;
    const double deadline = monotonicMs() + timeoutMs;
    while (monotonicMs() < deadline) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == wanted)
                return true;
            seen += line + ' ';
        }
        if (child.state() == QProcess::NotRunning)
            break;
        child.waitForReadyRead(50);
    }
    if (child.state() != QProcess::NotRunning)
        std::printf("  (waited for \"%s\", got \"%s\")\n", wanted.constData(), seen.constData());
    return false;
}

void stop(QProcess &child)
{
    if (child.state() == QProcess::NotRunning)
        return;
    child.terminate();
    if (!child.waitForFinished(3000)) {
        child.kill();
        child.waitForFinished();
    }
}

// The installed runner, started on a study as a user starts it.
class Sorvanta
{
public:
    // The executable: the build's own unless --program names another.
    static QString &program()
    {
        static QString path = QStringLiteral(SUITE_OUTPUT_DIR "/Sorvanta");
        return path;
    }

    Sorvanta(const QProcessEnvironment &env, const QString &study) : m_study(study)
    {
        QProcessEnvironment own = env;
        // A user whose configuration folder holds no settings of the runner yet.
        own.insert(u"XDG_CONFIG_HOME"_s, m_config.path());
        m_process.setProcessEnvironment(own);
        m_process.setWorkingDirectory(study);
        endsWithBenchmark(m_process);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(logPath());
    }

    ~Sorvanta() { stop(m_process); }

    bool start(const QString &commandLine)
    {
        m_process.start(program(), {commandLine});
        return m_process.waitForStarted(10000);
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Waits until the runner's log holds `text` (the runner ends, or the time is up: false).
    bool waitForLog(const QByteArray &text, int timeoutMs)
    {
        const double deadline = monotonicMs() + timeoutMs;
        while (monotonicMs() < deadline) {
            if (log().contains(text))
                return true;
            if (!running())
                return false;
            sleepUntil(monotonicMs() + 20);
        }
        return false;
    }

    // A command-line run ends the program with its session.
    bool waitForEnd(int timeoutMs)
    {
        return m_process.waitForFinished(timeoutMs) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The runner's lines on its onsets and input times (and a sanitizer's
    // report, where the runner is built with one).
    void printLog() const
    {
        const QList<QByteArray> lines = log().trimmed().split('\n');
        int shown = 0;
        for (const QByteArray &line : lines)
            if ((line.contains("sorvanta.presentation") || line.contains("Sanitizer") ||
                 line.contains("runtime error")) &&
                ++shown <= 12)
                std::printf("  runner's log: %s\n", line.trimmed().constData());
    }

private:
    QString logPath() const { return m_config.filePath(u"sorvanta.log"_s); }

    QString m_study;
    QTemporaryDir m_config;
    QProcess m_process;
};

// The runner's log line of the first onset (the clocks related): the first
// item's frame is out.
const QByteArray FirstOnsetLog = "input times:";

// Starts the runner on the study's latency.exp and waits for its first item;
// with `codesDialog` the codes are typed into the dialog rather than given.
bool startSession(Sorvanta &runner, Watcher &watcher, const QString &study, bool codesDialog)
{
    const QString experiment = QDir(study).filePath(u"latency.exp"_s);
    if (!runner.start(codesDialog ? experiment : experiment + u",1,1"_s))
        return false;
    if (codesDialog) {
        const double deadline = monotonicMs() + 30000;
        while (!watcher.showsWindow("Enter Codes") && monotonicMs() < deadline && runner.running())
            sleepUntil(monotonicMs() + 50);
        if (!watcher.showsWindow("Enter Codes"))
            return false;
        // The subject box has the caret and the default codes: Enter moves
        // on to the condition box, Enter there starts the run.
        sleepUntil(monotonicMs() + 500);
        watcher.type(watcher.keycodeOf(0xff0d));
        sleepUntil(monotonicMs() + 300);
        watcher.type(watcher.keycodeOf(0xff0d));
    }
    return runner.waitForLog(FirstOnsetLog, 30000);
}

// Median, SD and worst of recorded minus true times, their millisecond histogram and the items off
// by more than 2 ms.
Spread printErrors(const char *what, const std::vector<double> &errors, int missing)
{
    const Spread error = spreadOf(errors);
    std::map<long, int> histogram;
    for (double e : errors)
        ++histogram[std::lround(e)];
    const auto off = std::count_if(errors.begin(), errors.end(), [](double e) { return std::abs(e) > OffLimitMs; });
    std::printf("  %s: median %+.3f ms, SD %.3f ms, worst %.3f ms; %lld of %zu off by more than "
                "%.0f ms%s\n",
                what, error.median, error.sd, error.worst, static_cast<long long>(off), errors.size(), OffLimitMs,
                missing ? qPrintable(u" (%1 items without a time)"_s.arg(missing)) : "");
    std::printf("  errors rounded to the millisecond:");
    for (const auto &[ms, n] : histogram)
        std::printf(" %+ld ms: %d", ms, n);
    std::printf("\n");
    return error;
}

bool accurate(const Spread &error, int missing)
{
    return std::abs(error.median) <= 0.5 && error.sd <= 0.5 && error.worst <= OffLimitMs && missing == 0;
}

// The text answer items: first-key times of fill-in items and the essays' key-press files.
int runTextPhase(Watcher &watcher, const QProcessEnvironment &env, int items)
{
    TextKeys keys{watcher.keycodeOf(0x33), watcher.keycodeOf(0x20), watcher.keycodeOf(0xff0d),
                  watcher.keycodeOf(0xff1b)};
    if (!keys.digit || !keys.space || !keys.enter || !keys.escape) {
        std::printf("the X server has no \"3\", space, Enter or Esc key\n");
        return 1;
    }
    const int fills = items;
    const int perEssay = int(std::size(EssayKeyDelaysMs));
    const int essays = (items + perEssay - 1) / perEssay;
    QTemporaryDir study;
    createTextDocuments(study.path(), fills + 1, essays);
    Sorvanta runner(env, study.path());
    if (!startSession(runner, watcher, study.path(), false)) {
        std::printf("the runner showed no fill-in-the-blank item\n");
        runner.printLog();
        return 1;
    }
    const std::vector<TextTrial> trials = driveText(watcher, keys, fills, essays);
    const bool ended = runner.waitForEnd(60000);
    const std::vector<double> recorded = recordedTimes(study.path(), fills + 1);
    if (!ended || recorded.empty() || trials.size() != size_t(fills + essays)) {
        std::printf("the session did not end with its data file (%zu of %d items driven)\n", trials.size(),
                    fills + essays);
        runner.printLog();
        return 1;
    }
    std::vector<double> fillErrors, keyErrors;
    std::vector<double> fillOnTime, keyOnTime; // the keys the X server stamped on time
    int fillMissing = 0, keyMissing = 0;
    for (int i = 0; i < fills; ++i) {
        const TextTrial &trial = trials[size_t(i)];
        const double time = recorded[size_t(i) + 2]; // item 1 was the warm-up
        if (time <= 0) {
            ++fillMissing;
            continue;
        }
        fillErrors.push_back(time - (trial.presses.front() - trial.firstPixels));
        if (trial.serverLags.front() < 2)
            fillOnTime.push_back(fillErrors.back());
        if (std::abs(fillErrors.back()) > OffLimitMs)
            std::printf("  item v%d off by %+.3f ms%s%s\n", i + 2, fillErrors.back(),
                        trial.serverLags.front() >= 2 ? ", its key stamped late by the X server" : "",
                        trial.seenLate > 1.5 ? ", its first pixels reported late to the watcher" : "");
    }
    int lateKeys = 0, lateSeen = 0;
    for (const TextTrial &trial : trials) {
        lateKeys +=
            int(std::count_if(trial.serverLags.begin(), trial.serverLags.end(), [](double lag) { return lag >= 2; }));
        lateSeen += trial.seenLate > 1.5 ? 1 : 0;
    }
    for (int e = 0; e < essays; ++e) {
        const TextTrial &trial = trials[size_t(fills + e)];
        const std::vector<double> times = keyPressTimes(study.path(), u"e%1"_s.arg(e + 1));
        for (size_t k = 0; k < trial.presses.size(); ++k) {
            if (k >= times.size()) {
                ++keyMissing;
                continue;
            }
            keyErrors.push_back(times[k] - (trial.presses[k] - trial.firstPixels));
            if (trial.serverLags[k] < 2)
                keyOnTime.push_back(keyErrors.back());
            if (std::abs(keyErrors.back()) > OffLimitMs)
                std::printf("  essay e%d key %zu off by %+.3f ms%s%s\n", e + 1, k + 1, keyErrors.back(),
                            trial.serverLags[k] >= 2 ? ", stamped late by the X server" : "",
                            trial.seenLate > 1.5 ? ", its first pixels reported late to the watcher" : "");
        }
    }
    std::printf("runner, %d fill-in-the-blank items timed from the first key, a digit typed %.0f ms after their "
                "first pixels (held %.0f ms), then Enter:\n",
                fills, AnswerDelayMs, HoldMs);
    const Spread fill = printErrors("recorded minus true first-key time", fillErrors, fillMissing);
    const Spread fillOwn = fillOnTime.size() < fillErrors.size()
                               ? printErrors("the keys the X server stamped on time", fillOnTime, fillMissing)
                               : fill;
    std::printf("runner, %d essays timing their spaces, typed %.0f, %.0f and %.0f ms after their first pixels, "
                "then Esc (%zu key times):\n",
                essays, EssayKeyDelaysMs[0], EssayKeyDelaysMs[1], EssayKeyDelaysMs[2], keyErrors.size());
    const Spread key = printErrors("key-press file minus true key time", keyErrors, keyMissing);
    const Spread keyOwn = keyOnTime.size() < keyErrors.size()
                              ? printErrors("the keys the X server stamped on time", keyOnTime, keyMissing)
                              : key;
    if (lateKeys || lateSeen)
        std::printf("  instruments: %d keys stamped by the X server, %d first pixels reported to "
                    "the watcher (timed by the server's stamp), over 1 ms late\n",
                    lateKeys, lateSeen);
    runner.printLog();
    const auto verdict = [](const Spread &all, const Spread &own, int missing) {
        return accurate(all, missing)   ? "met"
               : accurate(own, missing) ? "met on the keys the X server stamped on time, MISSED over all"
                                        : "MISSED";
    };
    std::printf("targets: |median| <= 0.5, SD <= 0.5, worst <= 2 ms: first-key times %s; key-press "
                "file %s\n",
                verdict(fill, fillOwn, fillMissing), verdict(key, keyOwn, keyMissing));
    return accurate(fillOwn, fillMissing) && accurate(keyOwn, keyMissing) ? 0 : 1;
}

// One rating-scale session of `items` measured items; false when it did not run to its data file.
bool runScalePhase(Watcher &watcher, const QProcessEnvironment &env, int items, bool codesDialog)
{
    // One item more than measured, the first being the warm-up.
    QTemporaryDir study;
    createDocuments(study.path(), items + 1);
    Sorvanta runner(env, study.path());
    std::printf("runner started %s:\n", codesDialog ? "on the experiment, the codes typed into its dialog"
                                                    : "with the codes on its command line");
    if (!startSession(runner, watcher, study.path(), codesDialog)) {
        std::printf("  the runner showed no rating-scale item\n");
        runner.printLog();
        return false;
    }
    const std::vector<Trial> trials = drive(watcher, items);
    const bool ended = runner.waitForEnd(60000);
    const std::vector<double> recorded = recordedTimes(study.path(), items + 1);
    if (!ended || recorded.empty() || trials.size() != size_t(items)) {
        std::printf("  the session did not end with its data file (%zu of %d items driven)\n", trials.size(), items);
        runner.printLog();
        return false;
    }
    std::vector<double> errors, onTime;
    int missing = 0;
    for (size_t i = 0; i < trials.size(); ++i) {
        const double time = recorded[i + 2]; // item 1 was the warm-up
        if (time <= 0) {
            ++missing;
            continue;
        }
        errors.push_back(time - (trials[i].press - trials[i].firstPixels));
        if (trials[i].serverLag < 2)
            onTime.push_back(errors.back());
        if (std::abs(errors.back()) > OffLimitMs)
            std::printf("  item v%zu off by %+.3f ms: key to next pixels %.3f ms%s%s\n", i + 2, errors.back(),
                        trials[i].nextPixels - trials[i].press,
                        trials[i].serverLag >= 2
                            ? qPrintable(u", the X server took the key over %1 ms late"_s.arg(trials[i].serverLag - 1))
                            : "",
                        trials[i].seenLate > 1.5
                            ? qPrintable(u", its first pixels reported %1 ms late to the watcher"_s.arg(
                                  trials[i].seenLate - 1, 0, 'f', 1))
                            : "");
    }
    // The last key ends the session: no next item to show.
    const Spread pixels = spreadOf(keyToPixels(trials, trials.size() - 1));
    std::printf("  %zu rating-scale items answered %.0f ms after their first pixels (key held %.0f ms):\n",
                errors.size(), AnswerDelayMs, HoldMs);
    const Spread error = printErrors("recorded minus true response time", errors, missing);
    std::printf("  key press to the next item's first pixels: median %.3f ms, 99th percentile %.3f ms\n", pixels.median,
                pixels.p99);
    // The instruments' own delays: a key the X server stamped late, a
    // picture the watcher saw late (both at real-time priority).
    const auto lateKeys = std::count_if(trials.begin(), trials.end(), [](const Trial &t) { return t.serverLag >= 2; });
    const auto lateSeen = std::count_if(trials.begin(), trials.end(), [](const Trial &t) { return t.seenLate > 1.5; });
    if (lateKeys || lateSeen)
        std::printf("  instruments: %lld keys stamped by the X server, %lld first pixels reported "
                    "to the watcher (timed by the server's stamp), over 1 ms late\n",
                    static_cast<long long>(lateKeys), static_cast<long long>(lateSeen));
    // A key the X server stamps late is as late for the runner, which can
    // only read the stamp: the runner's own error is that of the others.
    const Spread own = lateKeys ? printErrors("the keys the X server stamped on time", onTime, missing) : error;
    runner.printLog();
    const bool met = accurate(error, missing);
    const bool ownMet = accurate(own, missing);
    std::printf("  target: response-time error |median| <= 0.5, SD <= 0.5, worst <= 2 ms: %s\n",
                met      ? "met"
                : ownMet ? "met on the keys the X server stamped on time, MISSED over all"
                         : "MISSED");
    return ownMet;
}

int runParent(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int items = DefaultItems;
    int load = 0;
    bool realTimeRunner = false;
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--realtime-runner") == 0)
            realTimeRunner = true;
        else if (qstrcmp(argv[i], "--text") == 0)
            text = true;
        else if (qstrcmp(argv[i], "--load") == 0 && i + 1 < argc)
            load = std::max(0, std::atoi(argv[++i]));
        else if (qstrcmp(argv[i], "--program") == 0 && i + 1 < argc)
            Sorvanta::program() = QString::fromLocal8Bit(argv[++i]);
        else
            items = std::max(10, std::atoi(argv[i]));
    }

    XServer server;
    if (!server.start()) {
        std::printf("Xvfb did not start\n");
        return 1;
    }
    // The load runs as any program does: started before this process takes
    // its real-time priority.
    QTemporaryDir loadFolder;
    Load busy;
    if (!busy.start(load, loadFolder.path())) {
        std::printf("the load processes did not start\n");
        return 1;
    }
    // The watcher and the X server stand for the camera, the key robot and
    // the display hardware: where the system allows it they run at a
    // real-time priority (not passed on to the programs started later), so
    // that the load of the machine does not delay their readings and stamps.
    // The runner and the floor window run as any program does, unless asked.
    sched_param priority{};
    priority.sched_priority = 10;
    const bool realTime =
        sched_setscheduler(pid_t(server.process.processId()), SCHED_FIFO, &priority) == 0 &&
        sched_setscheduler(0, realTimeRunner ? SCHED_FIFO : SCHED_FIFO | SCHED_RESET_ON_FORK, &priority) == 0;
    Watcher watcher;
    if (!watcher.open(server.display)) {
        std::printf("cannot watch %s (DAMAGE, XTEST and a \"3\" key are needed)\n", qPrintable(server.display));
        return 1;
    }
    const auto [offsetLow, offsetHigh] = watcher.serverClockOffset();
    std::printf("display %s: X server time minus CLOCK_MONOTONIC lies in [%.3f, %.3f] ms "
                "(the server's time is the monotonic clock in whole milliseconds)\n",
                qPrintable(server.display), offsetLow, offsetHigh);
    std::printf("watcher and X server at %s priority; runner and floor at %s priority; %d busy "
                "processes at "
                "normal priority beside them (%ld cores); load average %s\n",
                realTime ? "real-time (SCHED_FIFO)" : "normal", realTime && realTimeRunner ? "real-time" : "normal",
                load, sysconf(_SC_NPROCESSORS_ONLN), loadAverage().constData());

    std::printf("runner: %s\n", qPrintable(Sorvanta::program()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, server.display);
    env.remove(u"WAYLAND_DISPLAY"_s);
    if (text) {
        const int status = runTextPhase(watcher, env, items);
        std::printf("load average at the end %s\n", loadAverage().constData());
        return status;
    }

    bool met = true;
    for (const bool codesDialog : {false, true})
        met = runScalePhase(watcher, env, items, codesDialog) && met;

    // The floor, on the same server.
    QProcess floor;
    endsWithBenchmark(floor);
    floor.setProcessEnvironment(env);
    floor.setStandardErrorFile(QProcess::nullDevice());
    floor.start(QCoreApplication::applicationFilePath(), {QLatin1String(FloorRole)});
    std::vector<double> floorPixels;
    if (waitForLine(floor, "ready", 30000))
        floorPixels = keyToPixels(drive(watcher, items), size_t(items));
    stop(floor);
    const Spread floorSpread = spreadOf(floorPixels);
    std::printf("floor (a Qt window swapping a label on the key, %zu keys): key press to first pixels median "
                "%.3f ms, 99th percentile %.3f ms\n",
                floorPixels.size(), floorSpread.median, floorSpread.p99);
    std::printf("load average at the end %s; targets %s\n", loadAverage().constData(), met ? "met" : "MISSED");
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], FloorRole) == 0)
        return runFloor(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], SpinRole) == 0)
        return runSpin(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], WriteRole) == 0)
        return runWrite(argc, argv);
    return runParent(argc, argv);
}
