// Key press on a rating-scale item to the next item window shown, over 500
// items of one questionnaire run through the session window and the item
// sequencer; and the response time recorded for keys sent at known clock
// times. Prints the figures and whether the targets are met.
#include "platform/testing/ManualClock.h"
#include "support/SessionRig.h"

#include "runner/items/choice/fScale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Items = 500;
constexpr int TimedKeys = 20;

void buildQuestionnaire(SessionRig &rig, int items)
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= items; ++i)
        rows.append(SessionRig::item(i, u"Scale Response"_s, u"v%1"_s.arg(i),
                                     {{u"Parameters"_s, u"(p5)"_s},
                                      {u"QuestionWording"_s, u"Item %1: how much do you agree?"_s.arg(i)},
                                      {u"TextLabel1"_s, u"Not at all"_s},
                                      {u"TextLabel5"_s, u"Very much"_s}}));
    rig.createQuestionnaire(u"scale.que"_s, rows);
    rig.createExperiment(u"bench.exp"_s, {SessionRig::entry(u"1"_s, 1, u"scale.que"_s)});
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[index];
}

// The median and 99th percentile of the key-to-next-window time, in ms. The
// manual clock stands 150 ms further at each item, so every key counts.
bool keyToNextWindow()
{
    platform::ManualClock clock(1000000);
    SessionRig rig(&clock);
    buildQuestionnaire(rig, Items + 1);
    if (!rig.start(u"bench.exp"_s, u"B1"_s, u"1"_s)) {
        std::printf("session did not start\n");
        return false;
    }
    std::vector<double> times;
    times.reserve(Items);
    QElapsedTimer timer;
    for (int i = 0; i < Items; ++i) {
        QWidget *window = rig.window();
        if (!qobject_cast<fScale *>(window)) {
            std::printf("item %d: no rating-scale window\n", i + 1);
            return false;
        }
        clock.advance(150);
        timer.start();
        QTest::keyClick(window, Qt::Key_3);
        QWidget *next = rig.window();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!next || next == window || !next->isVisible()) {
            std::printf("item %d: the next window was not shown\n", i + 1);
            return false;
        }
        times.push_back(ms);
        // The window left behind goes with the event loop, outside the measure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double median = percentile(times, 0.5);
    const double p99 = percentile(times, 0.99);
    std::printf("key press to next item window shown, %d items: median %.3f ms, 99th percentile %.3f ms\n", Items,
                median, p99);
    std::printf("  targets: median below 2 ms: %s; 99th percentile below 8 ms: %s\n", median < 2 ? "met" : "MISSED",
                p99 < 8 ? "met" : "MISSED");
    return median < 2 && p99 < 8;
}

// Keys sent at a known reading of the steady clock: the recorded response
// time must put the answer within 1 ms of it.
bool recordedTimes()
{
    SessionRig rig(nullptr);
    buildQuestionnaire(rig, TimedKeys + 1);
    if (!rig.start(u"bench.exp"_s, u"B2"_s, u"1"_s))
        return false;
    qint64 worst = 0;
    for (int i = 0; i < TimedKeys; ++i) {
        QWidget *window = rig.window();
        if (!window)
            return false;
        // The onset is the window's first frame, taken once it is exposed.
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        QCoreApplication::processEvents();
        const std::uint32_t onset = Session().ItemOnsetTime;
        const std::uint32_t wait = 150 + std::uint32_t(i) * 7; // different distances from the onset
        while (platform::timeGetTime() - onset < wait)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const std::uint32_t sentAt = platform::timeGetTime();
        QTest::keyClick(window, Qt::Key_2);
        const qint64 recorded = Session().ResponseTimes(1, i + 1, 1);
        worst = std::max(worst, qAbs(recorded - qint64(sentAt - onset)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("recorded response time against the clock time the key was sent, %d keys: worst %lld ms "
                "(target at most 1 ms: %s)\n",
                TimedKeys, static_cast<long long>(worst), worst <= 1 ? "met" : "MISSED");
    return worst <= 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool fast = keyToNextWindow();
    const bool exact = recordedTimes();
    return fast && exact ? 0 : 1;
}
