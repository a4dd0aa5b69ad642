// A 1,000-item questionnaire stepped through with scripted answers: the time
// of each NextQuestion pass, from the answer taken to the next window shown,
// and the resident memory over the run.

#include "support/RoadFixture.h"

#include "runner/engine/SessionState.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace runner::engine;

namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int ItemCount = 1000;

    RoadFixture fixture;
    QStringList names;
    for (int i = 1; i <= ItemCount; ++i)
        names.append(QStringLiteral("v%1").arg(i));
    fixture.SetUpQuestionnaire(names);
    fixture.factory.answerAtOnce = false;
    fixture.StartQuestionnaire();

    std::vector<double> passes;
    passes.reserve(ItemCount);
    long memoryAt100 = 0;
    ScriptedItemWindow::Reply reply;
    for (int i = 1; i <= ItemCount && fixture.factory.current(); ++i) {
        ScriptedItemWindow *window = fixture.factory.current();
        const auto start = std::chrono::steady_clock::now();
        window->Answer(reply);
        const auto end = std::chrono::steady_clock::now();
        if (i < ItemCount) // the last answer ends the session instead
            passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        QCoreApplication::processEvents(); // the closed window goes, as between two key presses
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i == 100)
            memoryAt100 = residentKilobytes();
    }
    const long memoryAtEnd = residentKilobytes();

    QTextStream out(stdout);
    out << "NextQuestion passes (answer to next window shown), " << passes.size() << " items\n";
    out << "  median " << percentile(passes, 0.5) << " ms, 99th percentile " << percentile(passes, 0.99) << " ms, max "
        << *std::max_element(passes.begin(), passes.end()) << " ms\n";
    out << "  resident memory at item 100: " << memoryAt100 << " kB, at the end: " << memoryAtEnd << " kB\n";
    return 0;
}
