// The response workbook on a real LibreOffice Calc, with workbooks that Calc
// itself makes at test time: formulas in columns B and C that depend on the
// answers, number formats that tags must show as the cells show them.
#include "platform/CalcSpreadsheet.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/output/ResponseWorkbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;

namespace {

// Sheet "Scores": the rows the runner fills; sheet "summary" to print.
const char *ScoresWorkbook = R"JSON({"%1": [
  ["Scores", {"A1": "Subject", "A2": "q5_01", "A3": "q5_02", "A4": "q5_03", "A5": "q5_04",
              "A6": "tq5_01", "A7": "tq5_02", "A8": "tq5_03", "A9": "tq5_04", "A10": "q5_10",
              "A11": "score", "A12": "print.summary", "A13": "print.scores",
              "C2": "=IF(B2=3;\u0022q9\u0022;\u0022None\u0022)", "B11": "=B2*2", "B12": "yes", "B13": "Yes"}],
  ["summary", {"A1": "Summary"}]]})JSON";

// Row 1 takes the answer of "v"; "kind" says what Calc holds there; the
// other rows hold values whose displayed text differs from their value.
const char *ValuesWorkbook = R"JSON({"%1": [
  ["Values", {"A1": "v_01", "A2": "kind", "B2": "=IF(ISNUMBER(B1);\u0022number\u0022;IF(ISTEXT(B1);\u0022text\u0022;\u0022error\u0022))",
              "A3": "twice", "B3": "=IF(ISNUMBER(B1);B1*2;\u0022no number\u0022)",
              "A4": "when", "B4": [46387, "MM/DD/YYYY"], "A5": "big", "B5": [1e20, "0.00E+00"],
              "A6": "third", "B6": "=5/3", "A7": "share", "B7": [0.25, "0%"], "A8": "plain", "B8": 12}]]})JSON";

// Makes the workbooks of `spec` (JSON, "%1" standing for `path`) in Calc.
void makeWorkbook(const char *spec, const QString &path)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {QStringLiteral(SUITE_SOURCE_DIR "/runner/output/tests/data/make_response_workbook.py"),
                  QString::fromUtf8(spec).arg(path)});
    QVERIFY(python.waitForFinished(90000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    QVERIFY(QFile::exists(path));
}

} // namespace

class TestCalcWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSessionOfTheWorkbook();
    void missingWorkbook();
    void answersGoInAsTheRunnerStoresThem_data();
    void answersGoInAsTheRunnerStoresThem();
    void tagsShowTheCellsText_data();
    void tagsShowTheCellsText();
    void cleanupTestCase();

private:
    // The values workbook, held open over the data rows of both tests.
    output::ResponseWorkbook &valuesWorkbook();

    QTemporaryDir m_folder;
    QTemporaryDir m_values;
    platform::ScriptedDialogService m_dialogs;
    std::unique_ptr<output::ResponseWorkbook> m_valuesWorkbook;
};

void TestCalcWorkbook::initTestCase()
{
    if (platform::CalcSpreadsheet::officeProgram().isEmpty())
        QSKIP("LibreOffice is not installed");
    platform::DialogService::setInstance(&m_dialogs);
    makeWorkbook(ScoresWorkbook, m_folder.filePath(u"responses.xls"_s));
    makeWorkbook(ValuesWorkbook, m_values.filePath(u"responses.xls"_s));
}

void TestCalcWorkbook::cleanupTestCase()
{
    if (m_valuesWorkbook)
        m_valuesWorkbook->Unload();
    m_valuesWorkbook.reset();
    platform::DialogService::setInstance(nullptr);
    Session() = SessionState();
}

void TestCalcWorkbook::wholeSessionOfTheWorkbook()
{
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
        s.Responses(1, 1, c) = c + 2;
        s.ResponseTimes(1, 1, c) = 100 * c;
    }
    s.SkipTarget = u"none"_s;

    output::ResponseWorkbook workbook;
    QElapsedTimer started;
    started.start();
    workbook.Load();
    QVERIFY2(workbook.isOpen(), qPrintable(m_dialogs.prompts().join(u'\n')));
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
    // The page the redirect opens: the copy as a web page, with its values.
    QFile shown(reports.filePath(u"7_q5.html"_s));
    QVERIFY(shown.open(QIODevice::ReadOnly));
    QVERIFY(shown.readAll().contains(">q5_10<"));
    workbook.Unload();
    QCOMPARE(m_dialogs.prompts(), QStringList());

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

output::ResponseWorkbook &TestCalcWorkbook::valuesWorkbook()
{
    if (!m_valuesWorkbook) {
        Session() = SessionState();
        SessionState &s = Session();
        s.Identity.ExperimentFolder = m_values.path();
        s.Identity.DataRoot = m_values.path();
        s.Identity.SubjectId = u"7"_s;
        s.CurrentQuestionnaire = 1;
        s.CurrentItem = 1;
        s.ItemTable = QList<ItemRecord>(2);
        s.ItemTable[1].VarName = u"v"_s;
        s.Responses.allocate(1, 1, 1);
        s.ResponseTimes.allocate(1, 1, 1);
        s.ColumnsPerItem.allocate(1, 1);
        s.ColumnsPerItem(1, 1) = 1;
        s.SkipTarget = u"none"_s;
        m_valuesWorkbook = std::make_unique<output::ResponseWorkbook>();
        m_valuesWorkbook->Load();
    }
    return *m_valuesWorkbook;
}

void TestCalcWorkbook::answersGoInAsTheRunnerStoresThem_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("twice");
    // Texts that Python's float() takes for numbers stay texts.
    for (const QString &text : {u"Nan"_s, u"inf"_s, u"infinity"_s, u"-Infinity"_s, u"1_000"_s, u" 7"_s})
        QTest::newRow(qPrintable(text)) << QVariant(text) << u"text"_s << u"no number"_s;
    QTest::newRow("typed number") << QVariant(u"12"_s) << u"number"_s << u"24"_s;
    QTest::newRow("typed decimal") << QVariant(u"-2.5"_s) << u"number"_s << u"-5"_s;
    QTest::newRow("stored number") << QVariant(4) << u"number"_s << u"8"_s;
}

void TestCalcWorkbook::answersGoInAsTheRunnerStoresThem()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, kind);
    QFETCH(QString, twice);
    output::ResponseWorkbook &workbook = valuesWorkbook();
    QVERIFY2(workbook.isOpen(), qPrintable(m_dialogs.prompts().join(u'\n')));
    Session().Responses(1, 1, 1) = answer;
    workbook.UpdateResponsesXLS(u"v"_s);
    QString text = u"<v_01>|<kind>|<twice>"_s;
    QCOMPARE(workbook.ReplaceTextXLS(text), answer.toString() + u'|' + kind + u'|' + twice);
}

void TestCalcWorkbook::tagsShowTheCellsText_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << u"<when>"_s << u"12/31/2026"_s;
    QTest::newRow("exponent") << u"<big>"_s << u"1.00E+20"_s;
    QTest::newRow("fraction") << u"<third>"_s << u"1.66666666666667"_s;
    QTest::newRow("percentage") << u"<share>"_s << u"25%"_s;
    QTest::newRow("whole number") << u"<plain>"_s << u"12"_s;
}

void TestCalcWorkbook::tagsShowTheCellsText()
{
    QFETCH(QString, tag);
    QFETCH(QString, shown);
    output::ResponseWorkbook &workbook = valuesWorkbook();
    QVERIFY(workbook.isOpen());
    QString text = u"is " + tag + u" / " + tag.toUpper();
    QCOMPARE(workbook.ReplaceTextXLS(text), u"is " + shown + u" / " + shown);
}

QTEST_MAIN(TestCalcWorkbook)
#include "tst_calcworkbook.moc"
