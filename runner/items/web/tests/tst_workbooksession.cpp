// Whole sessions with a response workbook that scores a scale and skips on
// the score, through the real session window, to the data and report files:
// while another LibreOffice holds the workbook, and with Calc killed in the
// middle of the session.
#include "platform/testing/ManualClock.h"
#include "support/SessionRig.h"

#include "platform/CalcSpreadsheet.h"
#include "platform/ui/QtDialogService.h"
#include "runner/items/choice/fScale.h"
#include "runner/output/ResponseWorkbook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;

namespace {

// "mood" skips "middle" from 4 up; "score" counts both.
const char *ScoresWorkbook = R"JSON({"%1": [["Scores", {
  "A1": "Subject", "A2": "mood", "A3": "middle", "A4": "score",
  "C2": "=IF(B2>=4;\u0022last\u0022;\u0022None\u0022)", "B4": "=B2*10+N(B3)"}]]})JSON";

void makeWorkbook(const QString &path)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {QStringLiteral(SUITE_SOURCE_DIR "/runner/output/tests/data/make_response_workbook.py"),
                  QString::fromUtf8(ScoresWorkbook).arg(path)});
    QVERIFY(python.waitForFinished(90000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
}

void createStudy(SessionRig &rig)
{
    makeWorkbook(QDir(rig.experimentFolder()).filePath(u"responses.xls"_s));
    rig.createQuestionnaire(
        u"mood.que"_s, {SessionRig::item(1, u"Scale Response"_s, u"mood"_s, {{u"Parameters"_s, u"(p5)"_s}}),
                        SessionRig::item(2, u"Scale Response"_s, u"middle"_s, {{u"Parameters"_s, u"(p5)"_s}}),
                        SessionRig::item(3, u"Scale Response"_s, u"last"_s,
                                         {{u"Parameters"_s, u"(p3)"_s}, {u"QuestionWording"_s, u"Score <score>"_s}})});
    rig.createExperiment(u"mood.exp"_s, {SessionRig::entry(u"1"_s, 1, u"mood.que"_s)});
}

// The next item window once the one shown is gone.
fScale *nextScale(SessionRig &rig, QWidget *previous)
{
    for (int i = 0; i < 1200; ++i) {
        auto *window = qobject_cast<fScale *>(rig.window());
        if (window && window != previous)
            return window;
        QTest::qWait(25);
    }
    return nullptr;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The Calc that this process's workbook engine started ("soffice.bin" with
// the engine's pipe name on its command line).
QList<qint64> ownCalcProcesses()
{
    QList<qint64> found;
    const QString pipe = u"sorvanta_calc_%1_"_s.arg(QCoreApplication::applicationPid());
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(u"/proc/"_s + entry + u"/cmdline"_s);
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        if (line.contains(pipe.toLatin1()) &&
            QFileInfo(u"/proc/"_s + entry + u"/exe"_s).symLinkTarget().endsWith(u"soffice.bin"))
            found.append(pid);
    }
    return found;
}

// What the boxes said about the workbook (the session's end has a box of its own).
QStringList aboutTheWorkbook(const QStringList &prompts)
{
    return prompts.filter(u"responses.xls"_s);
}

// The report copy's rows as Calc reads them.
QList<platform::Spreadsheet::Row> copyRows(const QString &path)
{
    platform::CalcSpreadsheet copy;
    QString reason;
    if (!copy.open(path, reason))
        qWarning() << path << reason;
    return copy.readRows();
}

} // namespace

class TestWorkbookSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scoredAndSkippedWhileAnotherCalcHoldsIt();
    void calcKilledMidSession();
};

void TestWorkbookSession::initTestCase()
{
    if (platform::CalcSpreadsheet::officeProgram().isEmpty())
        QSKIP("LibreOffice is not installed");
}

// Another runner (or the researcher) has responses.xls open in LibreOffice
// for editing: this session still loads it, takes the skip and shows the
// score, and leaves the other's lock and the workbook as they were.
void TestWorkbookSession::scoredAndSkippedWhileAnotherCalcHoldsIt()
{
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    createStudy(rig);
    const QDir folder(rig.experimentFolder());
    const QString workbook = folder.filePath(u"responses.xls"_s);
    const QByteArray before = digest(workbook);

    QTemporaryDir holderProfile;
    QProcess holder;
    holder.start(platform::CalcSpreadsheet::officeProgram(),
                 {u"-env:UserInstallation="_s + QUrl::fromLocalFile(holderProfile.path()).toString(), u"--headless"_s,
                  u"--norestore"_s, u"--nologo"_s, workbook});
    auto stopHolder = qScopeGuard([&] {
        holder.terminate();
        if (!holder.waitForFinished(15000))
            holder.kill();
    });
    const QString lock = folder.filePath(u".~lock.responses.xls#"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 60000);

    QVERIFY(rig.start(u"mood.exp"_s, u"P7"_s, u"1"_s));
    auto *mood = nextScale(rig, nullptr);
    QVERIFY(mood);
    QCOMPARE(aboutTheWorkbook(rig.dialogs.prompts()), QStringList());
    clock.advance(600);
    QTest::keyClick(mood, Qt::Key_4);
    // The workbook's column C skips "middle"; its score shows in the wording.
    auto *last = nextScale(rig, mood);
    QVERIFY(last);
    QCOMPARE(last->lQuestion()->text(), u"Score 40"_s);
    clock.advance(500);
    QTest::keyClick(last, Qt::Key_1);

    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 30000);
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(4));
    QVERIFY(!rig.output->Responses(1, 2, 1).isValid());
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(1));
    const QDir reports(folder.filePath(u"data/reports"_s));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(reports.filePath(u"!currentsession.xls"_s)), 30000);
    const QList<platform::Spreadsheet::Row> rows = copyRows(reports.filePath(u"P7.xls"_s));
    QVERIFY(rows.size() >= 4);
    QCOMPARE(rows.at(0).b, u"P7"_s);
    QCOMPARE(rows.at(1).b, u"4"_s);
    QCOMPARE(rows.at(3).b, u"40"_s);
    QCOMPARE(aboutTheWorkbook(rig.dialogs.prompts()), QStringList());
    // Nothing was taken from the holder.
    QVERIFY(QFile::exists(lock));
    QCOMPARE(digest(workbook), before);
}

// Calc is killed while the second item is up: the runner says so once (in
// a real box, over the session's own event loop), starts Calc again with
// the first item's answer, and the session goes on as if nothing happened:
// the score counts both items, the report copies are this session's.
void TestWorkbookSession::calcKilledMidSession()
{
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    createStudy(rig);
    const QDir folder(rig.experimentFolder());
    const QDir reports(folder.filePath(u"data/reports"_s));
    // An earlier session's copy under the fixed name.
    QVERIFY(reports.mkpath(u"."_s));
    QFile earlier(reports.filePath(u"!currentsession.xls"_s));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") > 0);
    earlier.close();
    static platform::QtDialogService qtDialogs; // the real boxes
    platform::DialogService::setInstance(&qtDialogs);
    QStringList boxes;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                boxes.append(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    answerer.start(50);

    QVERIFY(rig.start(u"mood.exp"_s, u"P8"_s, u"1"_s));
    auto *mood = nextScale(rig, nullptr);
    QVERIFY(mood);
    clock.advance(600);
    QTest::keyClick(mood, Qt::Key_2); // no skip
    auto *middle = nextScale(rig, mood);
    QVERIFY(middle);

    const QList<qint64> calc = ownCalcProcesses();
    QCOMPARE(calc.size(), 1);
    QCOMPARE(::kill(pid_t(calc.first()), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1/exe"_s.arg(calc.first())), 10000);

    clock.advance(700);
    QTest::keyClick(middle, Qt::Key_3);
    auto *last = nextScale(rig, middle);
    QVERIFY(last);
    QCOMPARE(last->lQuestion()->text(), u"Score 23"_s);
    QCOMPARE(aboutTheWorkbook(boxes), QStringList{output::ResponseWorkbook::restartedMessage()});
    QCOMPARE(ownCalcProcesses().size(), 1);
    clock.advance(500);
    QTest::keyClick(last, Qt::Key_1);

    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 30000);
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(2));
    QCOMPARE(rig.output->Responses(1, 2, 1), QVariant(3));
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(1));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 30000);
    QFile csv(folder.filePath(u"data/byquestionnaire/mood.csv"_s));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().contains("P8,1,"));
    for (const QString &copy : {u"P8.xls"_s, u"!currentsession.xls"_s}) {
        const QList<platform::Spreadsheet::Row> rows = copyRows(reports.filePath(copy));
        QVERIFY2(rows.size() >= 4, qPrintable(copy));
        QCOMPARE(rows.at(0).b, u"P8"_s);
        QCOMPARE(rows.at(1).b, u"2"_s);
        QCOMPARE(rows.at(2).b, u"3"_s);
        QCOMPARE(rows.at(3).b, u"23"_s);
    }
    QCOMPARE(aboutTheWorkbook(boxes).size(), 1);
}

QTEST_MAIN(TestWorkbookSession)
#include "tst_workbooksession.moc"
