// Load to shown for a styled item window with twelve scale labels.
// Run: QT_QPA_PLATFORM=offscreen ./benchmarks/bench_itemwindow [rounds]
#include "platform/PathHelper.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/ItemControls.h"
#include "runner/items/framework/ItemWindow.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace runner::engine;
using namespace runner::items;

namespace {

// The media services do nothing here: the benchmark measures the framework.
class QuietServices final : public FrameworkServices
{
public:
    void ShowBackgroundFile(const QString &, qint16 &, qint16 &, qint16 &, qint16 &) override {}
    void PlayBackgroundSound(const QString &) override {}
    void PlayItemVideo() override {}
};

class ScaleLikeWindow : public ItemWindow
{
public:
    ScaleLikeWindow() : ItemWindow(QStringLiteral("fScale"))
    {
        addLabel(Picture1(), QStringLiteral("lQuestion"), 600, 300, 8400, 1500);
        for (int i = 1; i <= 12; ++i) {
            addLabel(Picture1(), ItemControls::arrayName(QStringLiteral("lText"), i), 300 + (i - 1) * 750, 4200, 700,
                     900, QStringLiteral("label %1").arg(i));
            addControl<QPushButton>(Picture1(), ItemControls::arrayName(QStringLiteral("bResponse"), i),
                                    300 + (i - 1) * 750, 3600, 600, 500)
                ->setText(QString::number(i));
        }
    }
    void Load() override
    {
        SetActiveItemForm();
        PrepareItemForm();
        StartItemMedia();
        BuildItemToolbar(false);
        PlaceItemForm();
        ShowItem();
        TakeOnset();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    platform::PathHelper::setProgramFolder(QStringLiteral(SUITE_SOURCE_DIR "/install"));
    QuietServices services;
    FrameworkServices::setInstance(&services);

    SessionState &s = Session();
    s.ItemCount = 1;
    s.ItemTable = QList<ItemRecord>(2);
    ItemRecord &item = s.ItemTable[1];
    item.Type = QStringLiteral("scale response");
    item.Wording = QStringLiteral("How much do you agree? param(t40, a2)");
    item.ParVal = QStringLiteral("12");
    item.VarName = QStringLiteral("q1");
    s.CurrentItem = 1;
    s.Geometry = {0, 0, 0, 19200, 14400};
    s.Preferences.QuestionFont = {QStringLiteral("DejaVu Sans"), 16, true, false};
    s.Settings.RightAlign = true;

    std::vector<double> times;
    times.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        auto *window = new ScaleLikeWindow;
        window->Load();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        window->Unload();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * times.size()))]; };
    std::printf("item window load to shown (12 labels, styled, placed at twice the design size), %d rounds:\n", rounds);
    std::printf("  median %.3f ms, 90th percentile %.3f ms, max %.3f ms (target: median below 5 ms)\n", at(0.5),
                at(0.9), times.back());
    FrameworkServices::setInstance(nullptr);
    return 0;
}
