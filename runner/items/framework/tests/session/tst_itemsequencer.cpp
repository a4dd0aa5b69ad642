#include "support/RoadFixture.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using Reply = ScriptedItemWindow::Reply;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList names(int count, const QString &prefix = QStringLiteral("q"))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

Reply skipTo(const QString &target)
{
    Reply reply;
    reply.skipTarget = target;
    return reply;
}

// Waits until the session has ended (the end of the session unloads the codes dialog).
bool sessionEnded(const RoadFixture &f)
{
    return f.log.indexOf(QStringLiteral("UnloadCodesDialog")) >= 0;
}

} // namespace

class TestItemSequencer : public QObject
{
    Q_OBJECT

private slots:
    void skips_data();
    void skips();
    void namedTargetIsNoneWhileOnScreen();
    void omittedItemsLeaveNoTrace();
    void goBackStepsThroughHistory();
    void goBackFromFirstItemReachedStaysThere();
    void goBackToItemDroppedForMissingFile();
    void onLineRatingStaysOverTheNextItem();
    void onLineRatingAsLastItemClosesAtSessionEnd();
    void dispatch_data();
    void dispatch();
    void windowNotAvailableIsReportedAndSkipped();
    void droppedItems_data();
    void droppedItems();
    void mouseOptionsNeverReachPrograms();
    void longRunsOfPassedOverItemsKeepTheStackFlat();
};

void TestItemSequencer::skips_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("presented");

    QTest::newRow("+3 at position 2") << 7 << "q2"
                                      << "+3" << QStringList{u"q1"_s, u"q2"_s, u"q6"_s, u"q7"_s};
    QTest::newRow("+1") << 4 << "q1"
                        << "+1" << QStringList{u"q1"_s, u"q3"_s, u"q4"_s};
    QTest::newRow("+0 acts like none") << 3 << "q1"
                                       << "+0" << QStringList{u"q1"_s, u"q2"_s, u"q3"_s};
    QTest::newRow("none") << 3 << "q1"
                          << "none" << QStringList{u"q1"_s, u"q2"_s, u"q3"_s};
    QTest::newRow("empty") << 3 << "q1"
                           << "" << QStringList{u"q1"_s, u"q2"_s, u"q3"_s};
    QTest::newRow("named, other case") << 5 << "q1"
                                       << "Q4" << QStringList{u"q1"_s, u"q4"_s, u"q5"_s};
    QTest::newRow("earlier name passes over the rest") << 5 << "q3"
                                                       << "q1" << QStringList{u"q1"_s, u"q2"_s, u"q3"_s};
    QTest::newRow("unknown name") << 4 << "q2"
                                  << "nowhere" << QStringList{u"q1"_s, u"q2"_s};
    QTest::newRow("lone +") << 4 << "q1"
                            << "+" << QStringList{u"q1"_s};
    QTest::newRow("+x") << 4 << "q1"
                        << "+x" << QStringList{u"q1"_s};
    QTest::newRow("+-1") << 4 << "q1"
                         << "+-1" << QStringList{u"q1"_s};
    QTest::newRow("+1.5") << 4 << "q1"
                          << "+1.5" << QStringList{u"q1"_s};
}

void TestItemSequencer::skips()
{
    QFETCH(int, count);
    QFETCH(QString, from);
    QFETCH(QString, target);
    QFETCH(QStringList, presented);

    RoadFixture f;
    f.SetUpQuestionnaire(names(count));
    f.factory.replies.insert(from, skipTo(target));
    f.StartQuestionnaire();
    QTRY_VERIFY(sessionEnded(f));

    QCOMPARE(f.factory.loadedNames(), presented);
    // Only the items presented are recorded in the question order.
    QCOMPARE(f.log.indexOf(QStringLiteral("WriteDataByQuestionnaire")) >= 0, true);
}

void TestItemSequencer::namedTargetIsNoneWhileOnScreen()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(5));
    f.factory.replies.insert(QStringLiteral("q1"), skipTo(QStringLiteral("q4")));
    f.StartQuestionnaire();
    QTRY_VERIFY(sessionEnded(f));
    QCOMPARE(f.factory.loads.at(1).name, QStringLiteral("q4"));
    QCOMPARE(f.factory.loads.at(1).skipTarget, QStringLiteral("none"));
}

void TestItemSequencer::omittedItemsLeaveNoTrace()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(4));
    Session().ItemTable[2].Omit = 1;
    Session().ItemTable[3].Omit = 1;
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    QCOMPARE(f.factory.loadedNames(), QStringList{u"q1"_s});
    f.factory.current()->Answer(Reply{});
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q4"_s}));
    const SessionState &s = Session();
    QCOMPARE(s.HistoryTop, qint16(2));
    QCOMPARE(s.History.at(1), qint16(1));
    QCOMPARE(s.History.at(2), qint16(4));
    QVERIFY(s.ItemOrderText.endsWith(QStringLiteral("q.que,q1,q4")));
}

void TestItemSequencer::goBackStepsThroughHistory()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(4));
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    Reply back;
    back.goBack = true;
    f.factory.current()->Answer(Reply{}); // q1
    f.factory.current()->Answer(Reply{}); // q2
    f.factory.current()->Answer(back);    // q3 -> q2
    f.factory.current()->Answer(back);    // q2 -> q1
    f.factory.current()->Answer(Reply{}); // q1 -> q2
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q2"_s, u"q3"_s, u"q2"_s, u"q1"_s, u"q2"_s}));
    const SessionState &s = Session();
    QCOMPARE(s.HistoryTop, qint16(2));
    QCOMPARE(s.GoBackRequest, qint16(0));
    QCOMPARE(f.factory.current()->item(), qint16(2));
}

void TestItemSequencer::goBackFromFirstItemReachedStaysThere()
{
    // Position 1 is omitted, so the first item reached has nothing before it:
    // going back presents it again instead of reading the empty entry.
    RoadFixture f;
    f.SetUpQuestionnaire(names(3));
    Session().ItemTable[1].Omit = 1;
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    Reply back;
    back.goBack = true;
    f.factory.current()->Answer(back);
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q2"_s, u"q2"_s}));
    QCOMPARE(Session().HistoryTop, qint16(1));
    QCOMPARE(Session().History.at(1), qint16(2));
    f.factory.current()->Answer(Reply{});
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q2"_s, u"q2"_s, u"q3"_s}));
}

void TestItemSequencer::goBackToItemDroppedForMissingFile()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(3));
    SessionState &s = Session();
    s.ItemTable[2].Type = QStringLiteral("image file");
    s.ItemTable[2].File = QStringLiteral("gone.jpg");
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    f.factory.current()->Answer(Reply{});
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q3"_s}));
    QCOMPARE(f.log.starting(QStringLiteral("MsgBox(image file|")).size(), 1);
    QVERIFY(s.ItemTable[2].SeenYet);

    Reply back;
    back.goBack = true;
    f.factory.current()->Answer(back);
    // Back lands on the dropped item: its message again, then q3 again.
    QCOMPARE(f.log.starting(QStringLiteral("MsgBox(image file|")).size(), 2);
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q3"_s, u"q3"_s}));
}

void TestItemSequencer::onLineRatingStaysOverTheNextItem()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(5));
    Session().ItemTable[2].Type = QStringLiteral("on-line rating");
    f.StartQuestionnaire();
    QTRY_VERIFY(sessionEnded(f));

    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q2"_s, u"q3"_s, u"q4"_s, u"q5"_s}));
    QCOMPARE(f.factory.loads.at(1).form, QStringLiteral("fOnLine"));
    // The item after the rating window is shown while it is open; the pass at
    // its position + 2 closes it before the next item.
    QCOMPARE(f.factory.loads.at(2).onLineActive, qint16(-1));
    QCOMPARE(f.factory.loads.at(3).onLineActive, qint16(0));
    QCOMPARE(Session().OnLineRatingActive, qint16(0));
}

void TestItemSequencer::onLineRatingAsLastItemClosesAtSessionEnd()
{
    RoadFixture f;
    f.SetUpQuestionnaire(names(2));
    Session().ItemTable[2].Type = QStringLiteral("on-line rating");
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    f.factory.current()->Answer(Reply{});
    // The rating window's pass ran past the last file: the end of the
    // session closes it instead of leaving it open for good.
    QCOMPARE(f.factory.loads.last().form, QStringLiteral("fOnLine"));
    QVERIFY(sessionEnded(f));
    QCOMPARE(Session().OnLineRatingActive, qint16(0));
    QVERIFY(!f.factory.current() || f.factory.current()->isHidden());
}

void TestItemSequencer::dispatch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("input");

    QTest::newRow("scale") << "scale response"
                           << ""
                           << "fScale"
                           << "";
    QTest::newRow("multiple") << "multiple response"
                              << ""
                              << "fMultResp"
                              << "";
    QTest::newRow("ranking") << "ranking"
                             << ""
                             << "fRank"
                             << "";
    QTest::newRow("thought listing") << "thought listing"
                                     << ""
                                     << "fThoughtListing"
                                     << "";
    QTest::newRow("recall list") << "recall list"
                                 << ""
                                 << "fThoughtListing"
                                 << "";
    QTest::newRow("fill") << "fill-in-the-blank"
                          << ""
                          << "fFillBlank"
                          << "";
    QTest::newRow("essay") << "essay"
                           << ""
                           << "fEssay"
                           << "";
    QTest::newRow("html") << "html"
                          << "page.htm"
                          << "fHtml"
                          << "page.htm";
    QTest::newRow("webtracker") << "webtracker"
                                << "site.htm"
                                << "fHtml"
                                << "site.htm";
    QTest::newRow("custom program") << "custom"
                                    << "task.exe"
                                    << "fCustom"
                                    << "";
    QTest::newRow("custom page") << "custom"
                                 << "custom.htm"
                                 << "fHtml"
                                 << "custom.htm";
    QTest::newRow("executable") << "executable"
                                << "tool.exe"
                                << "fExecutable"
                                << "tool.exe ";
    QTest::newRow("inquisit") << "inquisit session"
                              << "script.exp"
                              << "fExecutable"
                              << "inquisit.exe script.exp";
    QTest::newRow("instructions") << "instructions"
                                  << ""
                                  << "fInstruction"
                                  << "";
    QTest::newRow("sound") << "sound file"
                           << "tone.wav"
                           << "fSound"
                           << "tone.wav";
    QTest::newRow("image") << "image file"
                           << "face.jpg"
                           << "fImage"
                           << "face.jpg";
    QTest::newRow("movie") << "movie"
                           << "clip.avi"
                           << "fMovie"
                           << "";
    QTest::newRow("voice") << "voice response"
                           << ""
                           << "fVoiceResponse"
                           << "";
    QTest::newRow("word") << "word document"
                          << "letter.doc"
                          << "fDocument"
                          << "letter.doc";
    QTest::newRow("wordperfect") << "wordperfect doc"
                                 << "letter.wpd"
                                 << "fDocument"
                                 << "letter.wpd";
    QTest::newRow("thought rating of a listing with thoughts") << "thought rating"
                                                               << ""
                                                               << "fThoughtRate"
                                                               << "";
    QTest::newRow("mixed case type") << "Scale Response"
                                     << ""
                                     << "fScale"
                                     << "";
}

void TestItemSequencer::dispatch()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QString, form);
    QFETCH(QString, input);

    RoadFixture f;
    f.SetUpQuestionnaire({QStringLiteral("v1")}, type);
    ItemRecord &item = Session().ItemTable[1];
    item.File = file;
    item.Left = 11;
    item.Top = 12;
    item.Width = 13;
    item.Height = 14;
    item.Duration = 5000;
    if (!file.isEmpty())
        f.WriteExperimentFile(file);
    SessionState &s = Session();
    s.DocumentProgramAvailable = -1;
    // Two listings of the rated name: the one registered first is rated.
    item.Target = u"ideas"_s;
    s.ThoughtListingCount = 2;
    s.ThoughtListingName = QStringList{QString(), u" Ideas "_s, u"ideas"_s};
    s.ThoughtCount = QList<qint16>{0, 3, 0};
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();

    QCOMPARE(f.factory.loads.size(), 1);
    if (form == u"fThoughtRate")
        QCOMPARE(s.RatedListing, qint16(1));
    QCOMPARE(f.factory.loads.at(0).form, form);
    QVERIFY2(input.isEmpty() || f.factory.loads.at(0).input.endsWith(input), qPrintable(f.factory.loads.at(0).input));
    QVERIFY(Session().ItemTable[1].SeenYet);
    QVERIFY(fMain::instance()->Timer2()->isActive());
    if (form == u"fImage") {
        QCOMPARE(Session().ImageLeft, qint16(11));
        QCOMPARE(Session().ImageTop, qint16(12));
        QCOMPARE(Session().ImageWidth, qint16(13));
        QCOMPARE(Session().ImageHeight, qint16(14));
        QCOMPARE(Session().ImageDuration, 5000);
    }
    if (form == u"fMovie") {
        const BackVideo &bv = Session().ItemTable[1].BV;
        QCOMPARE(bv.FileName, file);
        QCOMPARE(bv.Left, qint16(11));
        QCOMPARE(bv.Top, qint16(12));
        QCOMPARE(bv.Width, qint16(13));
        QCOMPARE(bv.Height, qint16(14));
    }
}

void TestItemSequencer::windowNotAvailableIsReportedAndSkipped()
{
    RoadFixture f;
    ScriptedItemWindowFactory onlyScale({QStringLiteral("fScale")});
    f.SetUpQuestionnaire(names(3));
    SessionState &s = Session();
    s.ItemTable[2].Type = QStringLiteral("essay");
    s.ItemTable[2].SkipTo = QStringLiteral("+1");
    s.ItemTable[3].VarName = QStringLiteral("q3");
    fMain::LoadSessionWindow(&onlyScale);
    onlyScale.answerAtOnce = false;
    fMain::instance()->NextQuestion();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fEssay")));
    onlyScale.current()->Answer(Reply{});
    // q2 has no window: the experimenter is told, its own skip (+1) applies.
    const QStringList boxes = f.log.starting(QStringLiteral("MsgBox("));
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QStringLiteral("The document names an item kind that Sorvanta does not know "
                                                   "(no item window 'fEssay' exists).  This item will be skipped.")),
             qPrintable(boxes.first()));
    QVERIFY(sessionEnded(f));
    QCOMPARE(onlyScale.loadedNames(), QStringList{u"q1"_s});
    QVERIFY(s.ItemOrderText.isEmpty()); // written out at the end; it held q1 and q2
}

void TestItemSequencer::droppedItems_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("skipApplies");

    QTest::newRow("missing sound") << "sound file"
                                   << "gone.wav"
                                   << "The file 'gone.wav' was requested but not found." << true;
    QTest::newRow("missing movie") << "movie"
                                   << "gone.avi"
                                   << "The file 'gone.avi' was requested" << true;
    QTest::newRow("missing slide show") << "powerpoint show"
                                        << "gone.pps"
                                        << "The file 'gone.pps' was requested" << true;
    QTest::newRow("word without word") << "word document"
                                       << "letter.doc"
                                       << "A Word document has been requested" << false;
    QTest::newRow("unknown type") << "questionnaire"
                                  << ""
                                  << "Current item type is defined in the questionnaire as 'questionnaire.'" << true;
    QTest::newRow("rating of an unlisted thought listing")
        << "thought rating"
        << ""
        << "the variable lst is to be rated by the subject." << false;
    QTest::newRow("short custom file") << "custom"
                                       << "none"
                                       << "" << false;
}

void TestItemSequencer::droppedItems()
{
    QFETCH(QString, type);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, skipApplies);

    RoadFixture f;
    f.SetUpQuestionnaire(names(4));
    SessionState &s = Session();
    ItemRecord &item = s.ItemTable[2];
    item.Type = type;
    item.File = file;
    item.Target = QStringLiteral("lst");
    item.SkipTo = QStringLiteral("q4");
    if (type == u"word document")
        f.WriteExperimentFile(file);
    f.StartQuestionnaire();
    QTRY_VERIFY(sessionEnded(f));

    const QStringList boxes = f.log.starting(QStringLiteral("MsgBox("));
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
    }
    QCOMPARE(f.factory.loadedNames(),
             skipApplies ? (QStringList{u"q1"_s, u"q4"_s}) : (QStringList{u"q1"_s, u"q3"_s, u"q4"_s}));
}

void TestItemSequencer::mouseOptionsNeverReachPrograms()
{
    RoadFixture f;
    f.SetUpQuestionnaire({QStringLiteral("p1")}, QStringLiteral("executable"));
    Session().ItemTable[1].File = QStringLiteral("tool.exe");
    Session().ItemTable[1].ComLinePar = QStringLiteral("-mouse -x +mouse");
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    QCOMPARE(Session().ItemTable[1].ComLinePar, QStringLiteral(" -x "));
    QCOMPARE(Session().ProgramParameters, QStringLiteral(" -x "));
}

void TestItemSequencer::longRunsOfPassedOverItemsKeepTheStackFlat()
{
    // 2,000 items passed over by one named skip, then 2,000 omitted ones:
    // each would be a nested pass; they must not deepen the stack.
    QStringList list = names(4002);
    RoadFixture f;
    f.SetUpQuestionnaire(list);
    for (int i = 2002; i <= 4001; ++i)
        Session().ItemTable[i].Omit = 1;
    f.factory.replies.insert(QStringLiteral("q1"), skipTo(QStringLiteral("q2002")));
    f.StartQuestionnaire();
    QTRY_VERIFY(sessionEnded(f));
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q4002"_s}));
}

QTEST_MAIN(TestItemSequencer)
#include "tst_itemsequencer.moc"
