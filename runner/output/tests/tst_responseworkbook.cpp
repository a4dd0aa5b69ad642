// The response workbook over an in-memory spreadsheet: answers into column
// B, skip targets from column C, tags, report copies and prints.
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/FakeSpreadsheet.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/output/ResponseWorkbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;
using platform::FakeSpreadsheet;

namespace {

// A session at item 1 ("q5", 10 columns) of questionnaire 1, with its answers
// "a1".."a10" and times 100..1000, and a workbook from `rows` (column A
// texts from row 1); the fake is handed to the workbook when it loads.
struct Rig
{
    explicit Rig(const QStringList &columnA, bool failOpen = false)
    {
        Session() = SessionState();
        platform::DialogService::setInstance(&dialogs);
        platform::SettingsStore::setRoot(folder.filePath(u"settings"_s));
        SessionState &s = Session();
        s.Identity.ExperimentFolder = folder.path();
        s.Identity.DataRoot = folder.path();
        s.Identity.SubjectId = u"7"_s;
        s.Identity.ConditionCode = u"2"_s;
        s.CurrentQuestionnaire = 1;
        s.CurrentItem = 1;
        s.ItemTable = QList<ItemRecord>(3);
        s.ItemTable[1].VarName = u"mood"_s;
        s.ItemTable[1].Type = u"scale response"_s;
        s.Responses.allocate(1, 2, 10);
        s.ResponseTimes.allocate(1, 2, 10);
        s.ColumnsPerItem.allocate(1, 2);
        s.ColumnsPerItem(1, 1) = 10;
        for (int c = 1; c <= 10; ++c) {
            s.Responses(1, 1, c) = u"a%1"_s.arg(c);
            s.ResponseTimes(1, 1, c) = 100 * c;
        }
        s.SkipTarget = u"none"_s;
        QFile(folder.filePath(u"responses.xls"_s)).open(QIODevice::WriteOnly);
        sheet = new FakeSpreadsheet;
        for (int r = 0; r < columnA.size(); ++r)
            sheet->cells()[u"A%1"_s.arg(r + 1)] = columnA.at(r);
        sheet->failOpen = failOpen;
        journal = sheet->journal;
        // Each engine the workbook starts is the next of `engines`; none
        // when they are used up.
        engines.append(sheet);
        platform::Spreadsheet::setFactory([this] {
            return std::unique_ptr<platform::Spreadsheet>(engines.isEmpty() ? nullptr : engines.takeFirst());
        });
        workbook.Load();
    }
    ~Rig()
    {
        qDeleteAll(engines);
        platform::Spreadsheet::setFactory({});
        platform::SettingsStore::setRoot(QString());
        platform::DialogService::setInstance(nullptr);
        Session() = SessionState();
    }
    QVariant b(int row) { return sheet->cells().value(u"B%1"_s.arg(row)); }

    QTemporaryDir folder;
    platform::ScriptedDialogService dialogs;
    FakeSpreadsheet *sheet = nullptr; // owned by the workbook until it unloads
    QList<FakeSpreadsheet *> engines; // not started yet
    std::shared_ptr<FakeSpreadsheet::Journal> journal;
    output::ResponseWorkbook workbook;
};

} // namespace

class TestResponseWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void answersByColumnA();
    void skipTargets_data();
    void skipTargets();
    void notWritten_data();
    void notWritten();
    void customItemTakesColumnB();
    void printRows();
    void tags_data();
    void tags();
    void tagsInPages();
    void showxls();
    void showxlsInItsOwnWindow();
    void unsafeNamesStayInTheReports_data();
    void unsafeNamesStayInTheReports();
    void failedLoad();
    void engineEndsDuringTheSession();
    void engineStartedAgain();
    void cellValues_data();
    void cellValues();
};

void TestResponseWorkbook::answersByColumnA()
{
    Rig rig({u"Subject"_s, u"CONDITION"_s, u"q5_01"_s, u"tq5_01"_s, u"Q5_04"_s, u"tq5_04"_s, u"q5_10"_s, u"q5"_s,
             u"tq5"_s, u"other"_s});
    Session().ItemTable[1].VarName = u"Q5"_s;
    rig.workbook.UpdateResponsesXLS(u"Q5"_s);
    const QVariantList expected = {u"7"_s, u"2"_s, u"a1"_s, 100, u"a4"_s, 400, u"a10"_s, u"a1"_s, 100};
    for (int r = 1; r <= expected.size(); ++r)
        QCOMPARE(rig.b(r), expected.at(r - 1));
    QVERIFY(!rig.b(10).isValid());
    QCOMPARE(rig.sheet->calculations, 1);
}

void TestResponseWorkbook::skipTargets_data()
{
    QTest::addColumn<QString>("c3");
    QTest::addColumn<QString>("c4");
    QTest::addColumn<QString>("skip");
    QTest::newRow("None") << u"None"_s << QString() << u"none"_s;
    QTest::newRow("blanks") << u"   "_s << QString() << u"none"_s;
    QTest::newRow("formula on the answer") << u"=a1?q9"_s << QString() << u"q9"_s;
    QTest::newRow("the last column decides") << u"Q8"_s << u" Q9 "_s << u"q9"_s;
}

void TestResponseWorkbook::skipTargets()
{
    QFETCH(QString, c3);
    QFETCH(QString, c4);
    QFETCH(QString, skip);
    Rig rig({u"x"_s, u"y"_s, u"mood"_s, u"mood_02"_s});
    if (c3.startsWith(u'=')) {
        // Column C depends on column B: only a recalculation shows the new answer.
        rig.sheet->formulas[u"C3"_s] = [](const QMap<QString, QVariant> &cells) {
            return cells.value(u"B3"_s).toString() == u"a1" ? QVariant(u"q9"_s) : QVariant(u"None"_s);
        };
    } else {
        rig.sheet->cells()[u"C3"_s] = c3;
        rig.sheet->cells()[u"C4"_s] = c4;
    }
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    QCOMPARE(Session().SkipTarget, skip);
}

void TestResponseWorkbook::notWritten_data()
{
    QTest::addColumn<QString>("skipTarget");
    QTest::addColumn<bool>("goBack");
    QTest::addColumn<bool>("written");
    QTest::newRow("answered") << u"none"_s << false << true;
    QTest::newRow("gone back from") << u"none"_s << true << false;
    QTest::newRow("passed over by a skip") << u"q9"_s << false << false;
    QTest::newRow("passed over by +N") << u"+2"_s << false << true;
}

void TestResponseWorkbook::notWritten()
{
    QFETCH(QString, skipTarget);
    QFETCH(bool, goBack);
    QFETCH(bool, written);
    Rig rig({u"mood"_s});
    SessionState &s = Session();
    s.SkipTarget = skipTarget;
    s.SkipTargetOnEntry = skipTarget == u"+2" ? u"+3"_s : skipTarget;
    s.GoBackRequest = goBack ? -1 : 0;
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    QCOMPARE(rig.b(1).isValid(), written);
}

void TestResponseWorkbook::customItemTakesColumnB()
{
    Rig rig({u"mood"_s});
    rig.sheet->cells()[u"B1"_s] = u"from the sheet"_s;
    SessionState &s = Session();
    s.ItemTable[1].Type = u"custom"_s;
    s.Responses(1, 1, 1) = QVariant();
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    QCOMPARE(s.Responses(1, 1, 1).toString(), u"from the sheet"_s);
}

void TestResponseWorkbook::printRows()
{
    Rig rig({u"print.summary"_s, u"Print.Totals"_s, u"print.other"_s});
    rig.sheet->cells()[u"B1"_s] = u"Yes"_s;
    rig.sheet->cells()[u"B2"_s] = u"yes"_s;
    rig.sheet->m_sheets[u"Totals"_s] = {};
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    // Read once: a row that says "yes" later is not seen.
    rig.sheet->cells()[u"B3"_s] = u"yes"_s;
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    QCOMPARE(rig.workbook.printSheets(), QStringList{u"totals"_s});
    rig.workbook.Unload();
    QCOMPARE(rig.journal->printed, QStringList{u"Totals"_s});
    QVERIFY(rig.journal->closed);
}

void TestResponseWorkbook::tags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both cases") << u"<score> <SCORE>"_s << u"42 42"_s;
    QTest::newRow("capitals alone stay") << u"<SCORE>"_s << u"<SCORE>"_s;
    QTest::newRow("empty tag") << u"a<>b"_s << u"ab"_s;
    QTest::newRow("no tag") << u"plain"_s << u"plain"_s;
}

void TestResponseWorkbook::tagsInPages()
{
    Rig rig({u"subject"_s});
    rig.sheet->cells()[u"B1"_s] = u"<b>&'"_s;
    QString page = u"<p><subject></p>"_s;
    QCOMPARE(rig.workbook.ReplaceTextXLS(page, true), u"<p>&lt;b&gt;&amp;&#39;</p>"_s);
}

void TestResponseWorkbook::tags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Rig rig({u"Score"_s});
    rig.sheet->cells()[u"B1"_s] = 42;
    QCOMPARE(rig.workbook.ReplaceTextXLS(text), expected);
    QCOMPARE(text, expected);
}

void TestResponseWorkbook::showxls()
{
    Rig rig({u"score"_s});
    QString text = u"See <showxls:chart> and <showxls:!other> <showxls:chart>"_s;
    rig.workbook.ReplaceTextXLS(text);
    QCOMPARE(text, u"See  and <showxls:!other> "_s);
    const QDir reports(rig.folder.filePath(u"data/reports"_s));
    // The page opens the copy as a web page, saved with it.
    QCOMPARE(rig.journal->saved, (QStringList{reports.filePath(u"7_mood.xls"_s), reports.filePath(u"7_mood.html"_s)}));
    QFile page(reports.filePath(u"redirect.htm"_s));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), QByteArray("<html>\r\n<meta HTTP-EQUIV=\"REFRESH\" content=\"0; "
                                        "url=7_mood.html\">\r\n</html>\r\n"));
    QCOMPARE(Session().ItemTable[1].BG.FileName, reports.filePath(u"redirect.htm"_s));
    QCOMPARE(platform::SettingsStore::GetSetting(u"Sorvanta"_s, u"XLS"_s, u"Macro"_s, QString()), u"chart"_s);

    rig.workbook.Unload();
    QCOMPARE(rig.journal->saved.mid(2),
             (QStringList{reports.filePath(u"7.xls"_s), reports.filePath(u"!currentsession.xls"_s)}));
}

void TestResponseWorkbook::showxlsInItsOwnWindow()
{
    Rig rig({u"score"_s});
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    QString text = u"<showxls:!chart>"_s;
    rig.workbook.ReplaceTextXLS(text);
    QCOMPARE(text, QString());
    const QString copy = QDir(rig.folder.filePath(u"data/reports"_s)).filePath(u"7_mood.xls"_s);
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.first().program, u"soffice"_s);
    QCOMPARE(launcher.started.first().arguments, (QStringList{u"--calc"_s, copy}));
    QVERIFY(!QFile::exists(rig.folder.filePath(u"data/reports/redirect.htm"_s)));
    QCOMPARE(platform::SettingsStore::GetSetting(u"Sorvanta"_s, u"XLS"_s, u"Macro"_s, QString()), u"chart"_s);
}

void TestResponseWorkbook::unsafeNamesStayInTheReports_data()
{
    // Subject codes that give no report copy of their own.
    QTest::addColumn<QString>("subject");
    QTest::newRow("parent folders") << u"../../escape"_s;
    QTest::newRow("Windows parent folder") << u"..\\escape"_s;
    QTest::newRow("dots inside") << u"a..b"_s;
    QTest::newRow("the folder itself") << u" . "_s;
    QTest::newRow("drive colon") << u"c:x"_s;
    QTest::newRow("quote") << u"it's"_s;
    QTest::newRow("double quote") << u"\"7\""_s;
    QTest::newRow("empty") << QString();
}

void TestResponseWorkbook::unsafeNamesStayInTheReports()
{
    QFETCH(QString, subject);
    Rig rig({u"score"_s});
    Session().Identity.SubjectId = subject;
    QString text = u"<showxls:chart>"_s;
    rig.workbook.ReplaceTextXLS(text);
    QCOMPARE(text, QString());
    rig.workbook.Unload();
    const QDir reports(rig.folder.filePath(u"data/reports"_s));
    QCOMPARE(rig.journal->saved, QStringList{reports.filePath(u"!currentsession.xls"_s)});
    QVERIFY(!QFile::exists(reports.filePath(u"redirect.htm"_s)));
}

void TestResponseWorkbook::failedLoad()
{
    Rig rig({u"score"_s}, true);
    output::ResponseWorkbook &second = rig.workbook;
    QCOMPARE(
        rig.dialogs.prompts(),
        QStringList{u"Sorvanta could not load responses.xls (the workbook cannot be opened). Make sure "
                    u"that it "
                    "is located in your experiment folder and that LibreOffice Calc is installed on your system."_s});
    QCOMPARE(Session().ResponsesXLSActive, qint16(0));
    // Texts stay as they are; updates do nothing.
    QString text = u"<score>"_s;
    QCOMPARE(second.ReplaceTextXLS(text), u"<score>"_s);
    second.UpdateResponsesXLS(u"mood"_s);
    QCOMPARE(rig.dialogs.prompts().size(), 1);
}

// The engine ends and cannot be started again: said once, texts stay as
// they are, and no copy of an earlier session passes for this one.
void TestResponseWorkbook::engineEndsDuringTheSession()
{
    Rig rig({u"score"_s, u"mood"_s});
    const QDir reports(rig.folder.filePath(u"data/reports"_s));
    QVERIFY(reports.mkpath(u"."_s));
    QFile earlier(reports.filePath(u"!currentsession.xls"_s));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    rig.sheet->cells()[u"B1"_s] = 42;
    rig.sheet->crash();
    QString text = u"<score>"_s;
    QCOMPARE(rig.workbook.ReplaceTextXLS(text), u"<score>"_s);
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    rig.workbook.Unload();
    QCOMPARE(rig.dialogs.prompts(), QStringList{output::ResponseWorkbook::lostMessage()});
    QVERIFY(rig.journal->saved.isEmpty());
    QVERIFY(!earlier.exists());
}

// The engine ends after the first item: a new one gets every cell written
// so far, so its formulas and the session's path go on as before.
void TestResponseWorkbook::engineStartedAgain()
{
    Rig rig({u"mood"_s, u"tmood"_s, u"score"_s});
    auto *second = new FakeSpreadsheet;
    second->cells() = rig.sheet->cells();
    auto score = [](const QMap<QString, QVariant> &cells) {
        return QVariant(cells.value(u"B1"_s).toString() + u"!"_s);
    };
    rig.sheet->formulas[u"B3"_s] = score;
    second->formulas[u"B3"_s] = score;
    rig.engines.append(second);
    rig.workbook.UpdateResponsesXLS(u"mood"_s);
    rig.sheet->crash();

    QString text = u"Score <score>"_s;
    QCOMPARE(rig.workbook.ReplaceTextXLS(text), u"Score a1!"_s);
    QCOMPARE(second->cells().value(u"B1"_s), QVariant(u"a1"_s));
    QCOMPARE(second->cells().value(u"B2"_s), QVariant(100));
    rig.sheet = second;
    second->crash();
    rig.workbook.UpdateResponsesXLS(u"mood"_s); // a third engine cannot be had
    rig.workbook.Unload();
    QCOMPARE(rig.dialogs.prompts(),
             (QStringList{output::ResponseWorkbook::restartedMessage(), output::ResponseWorkbook::lostMessage()}));
}

void TestResponseWorkbook::cellValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("cell");
    QTest::newRow("whole number") << QVariant(u"12"_s) << QVariant(12.0);
    QTest::newRow("decimal") << QVariant(u"-2.5"_s) << QVariant(-2.5);
    QTest::newRow("exponent") << QVariant(u"1E+20"_s) << QVariant(1e20);
    QTest::newRow("point first") << QVariant(u".5"_s) << QVariant(0.5);
    QTest::newRow("stored number") << QVariant(4) << QVariant(4);
    QTest::newRow("empty") << QVariant() << QVariant();
    for (const QString &text : {u"Nan"_s, u"inf"_s, u"-Infinity"_s, u"1_000"_s, u" 7"_s, u"0x10"_s, u"1e999"_s,
                                u"1,5"_s, u"&H10"_s, QString()})
        QTest::newRow(qPrintable(u"text " + text)) << QVariant(text) << QVariant(text);
}

void TestResponseWorkbook::cellValues()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, cell);
    const QVariant got = output::ResponseWorkbook::cellValue(value);
    QCOMPARE(got.typeId(), cell.typeId());
    QCOMPARE(got, cell);
}

QTEST_MAIN(TestResponseWorkbook)
#include "tst_responseworkbook.moc"
