// Reads a 2,000-item questionnaire, every item carrying a parameter list,
// into the item table and reports the time per reading (target: below 100 ms).
#include "platform/testing/ScriptedDialogService.h"
#include "support/FixtureDocuments.h"

#include "runner/engine/QuestionnaireReader.h"
#include "runner/engine/SeededRandomSource.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/testing/RecordingSessionHooks.h"

#include "platform/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace runner::engine;

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const int items = 2000;
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    const QStringList types{u"Scale Response"_s, u"Multiple Response"_s, u"Essay"_s, u"Custom"_s, u"Image File"_s};
    QList<QVariantMap> rows;
    for (int i = 1; i <= items; ++i) {
        rows.append(
            FixtureDocuments::item(types.at(i % types.size()), u"v%1"_s.arg(i),
                                   {{u"QuestionNumber"_s, i},
                                    {u"QuestionWording"_s, u"How much do you agree with statement %1?"_s.arg(i)},
                                    {u"Parameters"_s, u"5(p7,l0.1,t0.2,w0.5,h0.25,d30,s1.5,r1-7,$style,i k)"_s},
                                    {u"BackImage"_s, u"back.bmp(l10,t20,w300,h200)"_s},
                                    {u"WGR"_s, QString::number(i % 3)},
                                    {u"BGR"_s, QString::number((i / 50) % 4)},
                                    {u"TextLabel1"_s, u"Disagree {1}"_s},
                                    {u"TextLabel7"_s, u"Agree {7}"_s}}));
    }
    const QString path = dir.filePath(u"big.que"_s);
    FixtureDocuments::createQuestionnaire(path, rows);

    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs(&dialogs);
    RecordingSessionHooks hooks;
    ScopedSessionHooks scopedHooks(&hooks);
    SeededRandomSource random(1);
    ScopedRandomSource scopedRandom(&random);

    Session().CurrentQuestionnaireFile = path;
    Session().QuestionnaireList = QStringList{QString(), path};
    Session().QuestionnaireCount = 1;

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = ReadQuestionnaire();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok || Session().ItemCount != items || !dialogs.prompts().isEmpty()) {
            std::fprintf(stderr, "reading failed\n");
            return 1;
        }
    }
    // The part of a reading that is the database layer's own: opening the
    // file and taking the ordered rows.
    std::vector<double> queryTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        const platform::Recordset rowsRead = db.query(u"Select * from Table1 order by questionnumber"_s);
        queryTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (rowsRead.count() != items)
            return 1;
    }
    std::sort(queryTimes.begin(), queryTimes.end());
    std::sort(times.begin(), times.end());
    std::printf("bench_questionnaire_reader: %d items, %d runs: median %.2f ms, min %.2f ms, max %.2f ms "
                "(target below 100 ms)\n",
                items, runs, times[times.size() / 2], times.front(), times.back());
    std::printf("  of which opening the file and selecting its rows: median %.2f ms\n",
                queryTimes[queryTimes.size() / 2]);
    return 0;
}
