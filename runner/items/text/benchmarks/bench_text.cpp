// Key press to the character painted on screen, over 2,000 keys each: typed
// into a fill-in-the-blank item of 24 character boxes, and into an essay
// that grows to 10,000 characters. A key counts as painted once the box
// that shows it has been painted and the frame handed to the display
// server (a round trip). Run it on a real X server, e.g.
//   xvfb-run -a ./benchmarks/bench_text
// Prints the figures and whether the target (99th percentile below 8 ms) is met.
#include "support/ChoiceFixture.h"

#include "runner/items/text/fEssay.h"
#include "runner/items/text/fFillBlank.h"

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

constexpr int Keys = 2000;
constexpr double TargetMs = 8.0;

// Notes each paint of the watched widgets.
class PaintWatch : public QObject
{
public:
    void watch(QWidget *widget) { widget->installEventFilter(this); }
    QWidget *target = nullptr;
    bool painted = false; // target painted since it was set

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == target)
            painted = true;
        return false;
    }
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[index];
}

// One key to `target`; the time until `shown` has been painted and flushed.
double keyToPaint(QWidget *target, QWidget *shown, char key, PaintWatch &watch)
{
    QElapsedTimer timer;
    watch.target = shown;
    watch.painted = false;
    timer.start();
    QTest::keyClick(target, key);
    while (!watch.painted && timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QGuiApplication::sync();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool report(const char *what, const std::vector<double> &times)
{
    const double median = percentile(times, 0.5);
    const double p99 = percentile(times, 0.99);
    const bool met = p99 < TargetMs;
    std::printf("%s, %zu keys: median %.3f ms, 99th percentile %.3f ms (target below %.0f ms: %s)\n", what,
                times.size(), median, p99, TargetMs, met ? "met" : "NOT met");
    return met;
}

bool maskBoxes()
{
    ChoiceFixture f;
    f.item(1).Type = u"fill-in-the-blank"_s;
    f.item(1).Mask = QString(24, u'*');
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    PaintWatch watch;
    for (int i = 1; i <= window->BoxCount(); ++i)
        watch.watch(window->Box(i));
    std::vector<double> times;
    for (int k = 0; k < Keys; ++k) {
        // Back to the first box once the row is full, as a participant retyping.
        if (k % 24 == 0)
            window->Box(1)->setFocus();
        QWidget *box = window->focusWidget();
        times.push_back(keyToPaint(box, box, char('a' + k % 26), watch));
    }
    return report("24-box mask, key press to character painted", times);
}

bool essay()
{
    ChoiceFixture f;
    f.item(1).Type = u"essay"_s;
    f.item(1).ParVal = QString();
    QPointer<fEssay> window = f.load<fEssay>();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QString text;
    while (text.size() < 10000 - Keys)
        text += u"The quick brown fox jumps over the lazy dog and runs on.\n"_s;
    window->Text1()->setPlainText(text.left(10000 - Keys));
    window->Text1()->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    PaintWatch watch;
    watch.watch(window->Text1()->viewport());
    std::vector<double> times;
    for (int k = 0; k < Keys; ++k)
        times.push_back(keyToPaint(window->Text1(), window->Text1()->viewport(), char('a' + k % 26), watch));
    std::printf("essay length after the run: %lld characters\n", qlonglong(window->Text1()->toPlainText().size()));
    return report("essay to 10,000 characters, key press to character painted", times);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb")
        std::printf("warning: platform %s; paint times mean something on a real X server only\n",
                    qPrintable(QGuiApplication::platformName()));
    const bool boxes = maskBoxes();
    const bool text = essay();
    return boxes && text ? 0 : 1;
}
