// Session after session appended to the by-variable data files of one
// experiment: 150 scale items that write their value and their response
// time (300 variables). The text files (.txt, .csv, .sps) only grow by a
// line, while the ".sav" is read and written again whole at every session
// end, so its time grows with the sessions already in it.
//
// Reported per session count N: the whole by-variable end of session N, the
// ".sav" rewrite of session N alone, the rest of the end of session (text
// files, merging the columns) and the ".sav" size. Each time is the median of
// five runs of session N on copies of the files as they stood before it, so
// that one slow flush to the disk does not pass for the cost of the files.

#include "support/OutputFixture.h"

#include "runner/output/ByVariableFiles.h"
#include "runner/output/DataFileSupport.h"
#include "runner/output/SavAndVertical.h"
#include "runner/output/SpssDioInterface.h"

#include "platform/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

namespace {

constexpr int ItemCount = 150;
constexpr int DefaultSessions = 2000;
constexpr double TargetMs = 200;
constexpr int Repeats = 5;
const int Reported[] = {1, 10, 100, 250, 500, 1000, 1500, 2000};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool reported(int n, int largest)
{
    return n == largest || std::find(std::begin(Reported), std::end(Reported), n) != std::end(Reported);
}

// A copy on the disk, as the files of earlier sessions are: the end of a
// session flushes each file it appends to, and must not be timed flushing a
// fresh copy whole.
void copyToDisk(const QString &from, const QString &to)
{
    QFile copy(to);
    if (!QFile::copy(from, to) || !copy.open(QIODevice::ReadWrite) || !platform::FileAccess::syncToDisk(copy))
        qFatal("cannot copy %s", qPrintable(from));
}

// Copies of the by-variable files as they stand, in a data root of their own.
void copyByVariableFiles(const QString &fromRoot, const QString &toRoot)
{
    const QString from = output::datafiles::ByVariableFolder(fromRoot);
    const QString to = output::datafiles::ByVariableFolder(toRoot);
    QDir(toRoot).removeRecursively();
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        copyToDisk(from + u'/' + name, to + u'/' + name);
}

// The whole by-variable end of the session, written to copies of the files.
double endOfSessionMs(output::DataSession session, const QString &scratchRoot)
{
    const QString root = session.DataRoot;
    session.DataRoot = scratchRoot;
    std::vector<double> times;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        copyByVariableFiles(root, scratchRoot);
        const auto start = Clock::now();
        output::WriteDataByVariable(session);
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

// The ".sav" append of the session alone, on copies of the file.
double savRewriteMs(const QString &savPath, const QString &scratchPath, const output::SpssVariableList &spssCase)
{
    std::vector<double> times;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        QFile::remove(scratchPath);
        if (QFileInfo::exists(savPath))
            copyToDisk(savPath, scratchPath);
        const auto start = Clock::now();
        const output::SpssAppendResult result = output::AppendSpssCase(scratchPath, spssCase);
        times.push_back(millisecondsSince(start));
        if (result != output::SpssAppendResult::Written)
            qFatal("the .sav append failed");
    }
    QFile::remove(scratchPath);
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    int sessions = DefaultSessions;
    if (argc > 2) {
        err << "usage: bench_output [largest session count, default " << DefaultSessions << "]\n";
        return 2;
    }
    if (argc == 2) {
        bool ok = false;
        sessions = QString::fromLocal8Bit(argv[1]).toInt(&ok);
        if (!ok || sessions < 1) {
            err << "bench_output: the session count must be a whole number of at least 1, not \"" << argv[1] << "\"\n";
            return 2;
        }
    }

    fixture::OutputFixture fixture;
    QList<fixture::ItemSpec> items;
    for (int i = 1; i <= ItemCount; ++i)
        items.append({QStringLiteral("item%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("DR")});
    const QList<std::pair<QString, QList<fixture::ItemSpec>>> questionnaires = {{QStringLiteral("scale.qst"), items}};
    const QString savPath = fixture.byVariable() + QStringLiteral("/bench.sav");
    const QString scratchPath = fixture.root() + QStringLiteral("/scratch.sav");
    const QString scratchRoot = fixture.root() + QStringLiteral("/scratch");
    QRandomGenerator random(20260304);

    out << "By-variable end of session, " << ItemCount << " scale items with response times (" << 2 * ItemCount
        << " variables), " << sessions << " sessions\n";
    out << "     N   end of session   .sav rewrite    text files      .sav size\n";
    out.flush();

    double lastSavMs = 0;
    for (int n = 1; n <= sessions; ++n) {
        output::DataSession &session = fixture.startSession(QStringLiteral("bench.exp"), questionnaires);
        session.SubjectId = QString::number(n);
        session.ConditionCode = QString::number(1 + n % 4);
        for (int i = 1; i <= ItemCount; ++i) {
            fixture.answers().setAnswer(1, i, 1, int(random.bounded(1, 8)));
            fixture.answers().setTime(1, i, 1, int(random.bounded(300, 8000)));
        }
        fixture.reduceTitle();

        if (!reported(n, sessions)) {
            output::WriteDataByVariable(session);
            continue;
        }
        const output::VariableList list =
            output::MergeColumns(output::ColumnEntries(session), session.MissingValueCode);
        const double savMs = savRewriteMs(savPath, scratchPath, output::SpssCase(session, list));
        const double wholeMs = endOfSessionMs(session, scratchRoot);
        output::WriteDataByVariable(session);
        lastSavMs = savMs;

        out << qSetFieldWidth(6) << n << qSetFieldWidth(0) << "   " << qSetFieldWidth(11)
            << QString::number(wholeMs, 'f', 1) << qSetFieldWidth(0) << " ms  " << qSetFieldWidth(10)
            << QString::number(savMs, 'f', 1) << qSetFieldWidth(0) << " ms  " << qSetFieldWidth(9)
            << QString::number(std::max(0.0, wholeMs - savMs), 'f', 1) << qSetFieldWidth(0) << " ms  "
            << qSetFieldWidth(13) << QFileInfo(savPath).size() << qSetFieldWidth(0) << " bytes\n";
        out.flush();
    }
    out << ".sav rewrite at N = " << sessions << ": " << QString::number(lastSavMs, 'f', 1) << " ms (target below "
        << TargetMs << " ms at N = " << DefaultSessions << ")\n";
    return 0;
}
