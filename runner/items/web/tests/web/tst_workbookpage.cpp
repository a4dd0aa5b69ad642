// A "<showxls:" tag in a whole session: the item's background page opens
// the copy of the workbook as filled so far, behind the item's wording,
// through the real session window and a real LibreOffice Calc.
#include "platform/testing/ManualClock.h"
#include "support/PageDriver.h"
#include "support/SessionRig.h"

#include "platform/CalcSpreadsheet.h"
#include "runner/engine/Twips.h"
#include "runner/items/choice/fScale.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

const char *ScoresWorkbook = R"JSON({"%1": [["Scores", {
  "A1": "Subject", "A2": "mood", "A3": "score", "B3": "=B2*10"}]]})JSON";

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

} // namespace

class TestWorkbookPage : public QObject
{
    Q_OBJECT

private slots:
    void copyShownBehindTheWording();
};

void TestWorkbookPage::copyShownBehindTheWording()
{
    if (platform::CalcSpreadsheet::officeProgram().isEmpty())
        QSKIP("LibreOffice is not installed");
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    const QDir folder(rig.experimentFolder());
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    python.start(platform::CalcSpreadsheet::pythonProgram(),
                 {QStringLiteral(SUITE_SOURCE_DIR "/runner/output/tests/data/make_response_workbook.py"),
                  QString::fromUtf8(ScoresWorkbook).arg(folder.filePath(u"responses.xls"_s))});
    QVERIFY(python.waitForFinished(90000) && python.exitCode() == 0);
    rig.createQuestionnaire(u"mood.que"_s,
                            {SessionRig::item(1, u"Scale Response"_s, u"mood"_s, {{u"Parameters"_s, u"(p5)"_s}}),
                             SessionRig::item(2, u"Scale Response"_s, u"last"_s,
                                              {{u"Parameters"_s, u"(p3)"_s},
                                               {u"QuestionWording"_s, u"Your score is <score>.<showxls:scores>"_s}})});
    rig.createExperiment(u"mood.exp"_s, {SessionRig::entry(u"1"_s, 1, u"mood.que"_s)});
    // The screen's size, as the runner's shell takes it: a background page
    // without a size of its own fills the screen.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    Session().ScreenWidth = qint32(Twips::fromPixelsX(screen.width()));
    Session().ScreenHeight = qint32(Twips::fromPixelsY(screen.height()));
    QVERIFY(rig.start(u"mood.exp"_s, u"P9"_s, u"1"_s));

    auto *mood = nextScale(rig, nullptr);
    QVERIFY(mood);
    clock.advance(600);
    QTest::keyClick(mood, Qt::Key_4);
    auto *last = nextScale(rig, mood);
    QVERIFY(last);
    QCOMPARE(last->lQuestion()->text(), u"Your score is 40."_s);

    // The redirect page opens the copy, as a page that shows its cells.
    auto *page = last->findChild<QWebEngineView *>(u"HTML_BW1"_s);
    QVERIFY(page);
    QVERIFY(page->parentWidget()->geometry().contains(last->Picture1()->rect()));
    const QString shown = folder.filePath(u"data/reports/P9_last.html"_s);
    QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl::fromLocalFile(shown), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        runScript(page, u"document.body ? document.body.innerText : ''"_s).contains(u"score\t40"_s), 20000);
    QVERIFY(QFile::exists(folder.filePath(u"data/reports/P9_last.xls"_s)));
    // The page lies behind the wording: what is on top where the wording
    // stands is the wording.
    QLabel *wording = last->lQuestion();
    QVERIFY(wording->isVisible());
    const QPoint middle = wording->mapTo(last, wording->rect().center());
    QCOMPARE(last->childAt(middle), wording);

    clock.advance(500);
    QTest::keyClick(last, Qt::Key_1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 30000);
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(4));
    QCOMPARE(rig.output->Responses(1, 2, 1), QVariant(1));
}

int main(int argc, char **argv)
{
    // Qt WebEngine shares its GL contexts with the widgets; this must be set
    // before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWorkbookPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_workbookpage.moc"
