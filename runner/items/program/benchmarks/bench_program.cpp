// A custom item answered by the example item program: the time from the
// program's WrapUp to the next item window shown, over 200 items of one
// questionnaire, each item a new run of the program. Prints the median and
// the 99th percentile (in whole milliseconds of the shared clock) and
// whether the median target is met.
#include "support/ChildLauncher.h"
#include "support/SessionRig.h"
#include "support/ShowWatch.h"

#include "platform/SettingsStore.h"
#include "runner/engine/DeviceServices.h"
#include "runner/items/program/CustomAnswerReceiver.h"
#include "runner/items/program/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Items = 200;
constexpr double TargetMedianMs = 5.0;

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir folders;
    QDir(folders.path()).mkpath(u"runtime"_s);
    QFile(folders.filePath(u"runtime"_s)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", folders.filePath(u"runtime"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", folders.filePath(u"config"_s).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    SessionRig rig;
    platform::SettingsStore::setRoot(folders.filePath(u"config/sorvanta-suite"_s));
    ProgramWindows::Register(rig.factory);
    CustomAnswerReceiver receiver;
    DeviceServices::setInstance(&receiver);
    ChildLauncher children;
    ShowWatch shown(u"fCustom"_s);
    QFile::link(QStringLiteral(LEFT_RIGHT_ITEM), rig.experimentFolder() + u"/leftright.exe"_s);

    QList<QVariantMap> rows;
    for (int i = 1; i <= Items + 1; ++i)
        rows.append(SessionRig::item(i, u"Custom"_s, u"c%1"_s.arg(i),
                                     {{u"FileName"_s, u"leftright.exe"_s},
                                      {u"Parameters"_s, u"(c--press left)"_s},
                                      {u"QuestionWording"_s, u"Item %1: which side?"_s.arg(i)}}));
    rig.createQuestionnaire(u"custom.que"_s, rows);
    rig.createExperiment(u"bench.exp"_s, {SessionRig::entry(u"1"_s, 1, u"custom.que"_s)});
    if (!rig.start(u"bench.exp"_s, u"B1"_s, u"1"_s)) {
        std::printf("session did not start\n");
        return 1;
    }
    // A plain event loop: the answers must be taken the moment they arrive.
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!rig.sessionRunning())
                loop.quit();
        });
        poll.start(100);
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (rig.sessionRunning()) {
        std::printf("the session did not end (%lld items shown)\n", qlonglong(shown.times.size()));
        return 1;
    }
    (void)QTest::qWaitFor(
        [&] { return children.count() == Items + 1 && children.output(Items).contains(u"returned"_s); }, 10000);

    static const QRegularExpression wrapUp(u"wrapup (\\d+)"_s);
    std::vector<double> times;
    for (int i = 0; i < Items && i + 1 < shown.times.size(); ++i) {
        const QRegularExpressionMatch match = wrapUp.match(children.output(i));
        if (!match.hasMatch()) {
            std::printf("item %d: the program sent no answer\n", i + 1);
            return 1;
        }
        times.push_back(double(qint32(shown.times.at(i + 1) - match.captured(1).toUInt())));
    }
    if (int(times.size()) != Items) {
        std::printf("only %d item changes were seen\n", int(times.size()));
        return 1;
    }
    const double median = percentile(times, 0.5);
    const double p99 = percentile(times, 0.99);
    std::printf("WrapUp to next custom item window shown, %d items: median %.0f ms, 99th "
                "percentile %.0f ms "
                "(target median below %.0f ms: %s)\n",
                Items, median, p99, TargetMedianMs, median < TargetMedianMs ? "met" : "NOT met");
    DeviceServices::setInstance(nullptr);
    return median < TargetMedianMs ? 0 : 2;
}
