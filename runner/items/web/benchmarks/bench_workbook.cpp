// Response workbook: one UpdateResponsesXLS (answer written, workbook
// recalculated, column C read) on a workbook of 500 rows with formulas,
// median of 200; and the engine's start, paid once per session.
#include "platform/CalcSpreadsheet.h"
#include "platform/DialogService.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/output/ResponseWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

namespace {

const char *MakeWorkbook = R"PY(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet("Scores")
for r in range(500):
    sheet.write(r, 0, "v%d" % (r + 1))
    sheet.write(r, 2, xlwt.Formula('IF(B%d>3,"v%d","None")' % (r + 1, r + 2)))
    sheet.write(r, 3, xlwt.Formula('SUM(B$1:B%d)' % (r + 1)))
book.save(sys.argv[1])
)PY";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (platform::CalcSpreadsheet::officeProgram().isEmpty()) {
        std::printf("LibreOffice is not installed\n");
        return 0;
    }
    QTemporaryDir folder;
    QProcess python;
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {QStringLiteral("-c"), QString::fromUtf8(MakeWorkbook),
                  QDir(folder.path()).filePath(QStringLiteral("responses.xls"))});
    python.waitForFinished(30000);

    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    SessionState &s = Session();
    s.Identity.ExperimentFolder = folder.path();
    s.Identity.DataRoot = folder.path();
    s.Identity.SubjectId = QStringLiteral("1");
    s.CurrentQuestionnaire = 1;
    s.CurrentItem = 1;
    s.ItemTable = QList<ItemRecord>(2);
    s.Responses.allocate(1, 1, 1);
    s.ResponseTimes.allocate(1, 1, 1);
    s.ColumnsPerItem.allocate(1, 1);
    s.ColumnsPerItem(1, 1) = 1;

    output::ResponseWorkbook workbook;
    QElapsedTimer start;
    start.start();
    workbook.Load();
    const qint64 startMs = start.elapsed();
    if (!workbook.isOpen()) {
        std::printf("the workbook did not open: %s\n", qPrintable(dialogs.prompts().join(QLatin1Char(' '))));
        return 1;
    }
    std::vector<double> updates;
    for (int i = 0; i < 200; ++i) {
        const QString var = QStringLiteral("v%1").arg(1 + (i * 7) % 500);
        s.Responses(1, 1, 1) = i % 6;
        s.ResponseTimes(1, 1, 1) = 300 + i;
        s.SkipTarget = QStringLiteral("none");
        QElapsedTimer one;
        one.start();
        workbook.UpdateResponsesXLS(var);
        updates.push_back(one.nsecsElapsed() / 1e6);
    }
    std::sort(updates.begin(), updates.end());
    std::printf("response workbook: engine start and open, once per session: %lld ms\n", startMs);
    std::printf("UpdateResponsesXLS on 500 rows with formulas, median of 200: %.2f ms (min %.2f, "
                "max %.2f)\n",
                updates[100], updates.front(), updates.back());
    workbook.Unload();
    return 0;
}
