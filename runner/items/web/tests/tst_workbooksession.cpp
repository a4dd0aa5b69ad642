// A whole session with a response workbook that scores a scale and skips on
// the score, through the real session window, to the data and report files.
#include "support/SessionRig.h"

#include "platform/CalcSpreadsheet.h"
#include "runner/items/choice/fScale.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *MakeWorkbook = R"PY(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet("Scores")
for r, name in enumerate(["Subject", "mood", "score"]):
    sheet.write(r, 0, name)
sheet.write(1, 2, xlwt.Formula('IF(B2>=4,"last","None")'))
sheet.write(2, 1, xlwt.Formula("B2*10"))
book.save(sys.argv[1])
)PY";

} // namespace

class TestWorkbookSession : public QObject
{
    Q_OBJECT

private slots:
    void scoredAndSkipped();
};

void TestWorkbookSession::scoredAndSkipped()
{
    if (platform::CalcSpreadsheet::officeProgram().isEmpty())
        QSKIP("LibreOffice is not installed");
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    const QDir folder(rig.experimentFolder());
    QProcess python;
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {u"-c"_s, QString::fromUtf8(MakeWorkbook), folder.filePath(u"responses.xls"_s)});
    QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);
    rig.createQuestionnaire(
        u"mood.que"_s,
        {SessionRig::item(1, u"Scale Response"_s, u"mood"_s, {{u"Parameters"_s, u"(p5)"_s}}),
         SessionRig::item(2, u"Scale Response"_s, u"middle"_s, {{u"Parameters"_s, u"(p5)"_s}}),
         SessionRig::item(
             3, u"Scale Response"_s, u"last"_s,
             {{u"Parameters"_s, u"(p3)"_s}, {u"QuestionWording"_s, u"Score <score>"_s}})});
    rig.createExperiment(u"mood.exp"_s, {SessionRig::entry(u"1"_s, 1, u"mood.que"_s)});
    QVERIFY(rig.start(u"mood.exp"_s, u"P7"_s, u"1"_s));
    QVERIFY2(rig.dialogs.prompts().isEmpty(), qPrintable(rig.dialogs.prompts().join(u'\n')));

    auto *mood = qobject_cast<fScale *>(rig.window());
    QVERIFY(mood);
    clock.advance(600);
    QTest::keyClick(mood, Qt::Key_4);
    // The workbook's column C skips "middle"; its score shows in the wording.
    auto *last = qobject_cast<fScale *>(rig.window());
    QVERIFY(last && last != mood);
    QCOMPARE(last->lQuestion()->text(), u"Score 40"_s);
    clock.advance(500);
    QTest::keyClick(last, Qt::Key_1);

    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 30000);
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(4));
    QVERIFY(!rig.output->Responses(1, 2, 1).isValid());
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(1));
    const QDir reports(folder.filePath(u"data/reports"_s));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reports.filePath(u"!currentsession.xls"_s)), 30000);
    QVERIFY(QFile::exists(reports.filePath(u"P7.xls"_s)));
    platform::CalcSpreadsheet copy;
    QString reason;
    QVERIFY2(copy.open(reports.filePath(u"P7.xls"_s), reason), qPrintable(reason));
    const QList<platform::Spreadsheet::Row> rows = copy.readRows();
    QCOMPARE(rows.at(0).b, u"P7"_s);
    QCOMPARE(rows.at(1).b, u"4"_s);
    QCOMPARE(rows.at(2).b, u"40"_s);
}

QTEST_MAIN(TestWorkbookSession)
#include "tst_workbooksession.moc"
