// The response workbook on a real LibreOffice Calc, with a workbook the test
// writes: formulas in column C and B that depend on the answers.
#include "platform/CalcSpreadsheet.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "runner/engine/SessionState.h"
#include "runner/output/ResponseWorkbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sheet "Scores": the rows the runner fills; sheet "summary" to print.
const char *MakeWorkbook = R"PY(
import sys, xlwt
book = xlwt.Workbook()
scores = book.add_sheet("Scores")
rows = ["Subject", "q5_01", "q5_02", "q5_03", "q5_04", "tq5_01", "tq5_02", "tq5_03", "tq5_04", "q5_10",
        "score", "print.summary", "print.scores"]
for r, name in enumerate(rows):
    scores.write(r, 0, name)
scores.write(1, 2, xlwt.Formula('IF(B2=3,"q9","None")'))
scores.write(10, 1, xlwt.Formula("B2*2"))
scores.write(11, 1, "yes")
scores.write(12, 1, "Yes")
book.add_sheet("summary").write(0, 0, "Summary")
book.save(sys.argv[1])
)PY";

} // namespace

class TestCalcWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSessionOfTheWorkbook();
    void missingWorkbook();

private:
    QTemporaryDir m_folder;
};

void TestCalcWorkbook::initTestCase()
{
    if (platform::CalcSpreadsheet::officeProgram().isEmpty())
        QSKIP("LibreOffice is not installed");
    QProcess python;
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {u"-c"_s, QString::fromUtf8(MakeWorkbook), m_folder.filePath(u"responses.xls"_s)});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
}

void TestCalcWorkbook::wholeSessionOfTheWorkbook()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs(&dialogs);
    platform::SettingsStore::setRoot(m_folder.filePath(u"settings"_s));
    const QDir folder(m_folder.path());
    folder.mkpath(u"prints"_s);
    platform::CalcSpreadsheet::setPrintFolder(folder.filePath(u"prints"_s));
    Session() = SessionState();
    SessionState &s = Session();
    s.Identity.ExperimentFolder = folder.path();
    s.Identity.DataRoot = folder.path();
    s.Identity.SubjectId = u"7"_s;
    s.CurrentQuestionnaire = 1;
    s.CurrentItem = 1;
    s.ItemTable = QList<ItemRecord>(2);
    s.ItemTable[1].VarName = u"q5"_s;
    s.Responses.allocate(1, 1, 10);
    s.ResponseTimes.allocate(1, 1, 10);
    s.ColumnsPerItem.allocate(1, 1);
    s.ColumnsPerItem(1, 1) = 10;
    for (int c = 1; c <= 10; ++c) {
        s.Responses(1, 1, c) = QString::number(c + 2);
        s.ResponseTimes(1, 1, c) = 100 * c;
    }
    s.SkipTarget = u"none"_s;

    output::ResponseWorkbook workbook;
    QElapsedTimer started;
    started.start();
    workbook.Load();
    QVERIFY2(workbook.isOpen(), qPrintable(dialogs.prompts().join(u'\n')));
    qInfo("LibreOffice Calc started and opened the workbook in %lld ms", started.elapsed());

    // Column C of q5_01 is a formula on its answer: the skip proves the recalculation.
    workbook.UpdateResponsesXLS(u"q5"_s);
    QCOMPARE(s.SkipTarget, u"q9"_s);
    QString text = u"Score <score>, <SCORE>"_s;
    QCOMPARE(workbook.ReplaceTextXLS(text), u"Score 6, 6"_s);
    QString show = u"<showxls:chart>"_s;
    workbook.ReplaceTextXLS(show);
    const QDir reports(folder.filePath(u"data/reports"_s));
    QVERIFY(QFile::exists(reports.filePath(u"7_q5.xls"_s)));
    workbook.Unload();

    for (const QString &copy : {u"7.xls"_s, u"!currentsession.xls"_s})
        QVERIFY2(QFile::exists(reports.filePath(copy)), qPrintable(copy));
    // Only the sheet whose print row says exactly "yes" is printed.
    QVERIFY(QFile::exists(folder.filePath(u"prints/summary.pdf"_s)));
    QVERIFY(!QFile::exists(folder.filePath(u"prints/Scores.pdf"_s)));
    // The report copy opens again with the values written into it.
    platform::CalcSpreadsheet copy;
    QString reason;
    QVERIFY2(copy.open(reports.filePath(u"7.xls"_s), reason), qPrintable(reason));
    const QList<platform::Spreadsheet::Row> rows = copy.readRows();
    QVERIFY(rows.size() >= 11);
    QCOMPARE(rows.at(0).b, u"7"_s);
    QCOMPARE(rows.at(1).b, u"3"_s);
    QCOMPARE(rows.at(1).c, u"q9"_s);
    QCOMPARE(rows.at(4).b, u"6"_s);
    QCOMPARE(rows.at(5).b, u"100"_s);
    QCOMPARE(rows.at(9).b, u"12"_s);
    QCOMPARE(rows.at(10).b, u"6"_s);
    copy.close();
    // The researcher's workbook was never saved.
    platform::CalcSpreadsheet original;
    QVERIFY(original.open(folder.filePath(u"responses.xls"_s), reason));
    QCOMPARE(original.readRows().at(1).b, QString());
    original.close();
    platform::CalcSpreadsheet::setPrintFolder(QString());
    platform::SettingsStore::setRoot(QString());
    Session() = SessionState();
}

void TestCalcWorkbook::missingWorkbook()
{
    platform::CalcSpreadsheet sheet;
    QString reason;
    QVERIFY(!sheet.open(m_folder.filePath(u"none.xls"_s), reason));
    QCOMPARE(reason, u"the workbook is missing"_s);
}

QTEST_MAIN(TestCalcWorkbook)
#include "tst_calcworkbook.moc"
