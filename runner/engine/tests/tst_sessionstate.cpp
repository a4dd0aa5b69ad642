#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/testing/RecordingSessionHooks.h"

#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;

class TestSessionState : public QObject
{
    Q_OBJECT

private slots:
    void resetClearsTheSession();
    void resetKeepsWhatOutlivesASession();
    void messagesByCode();
    void storesRefuseIndicesOutsideTheirBounds();
};

namespace {

void fill(SessionState &s)
{
    s.Identity = {u"/x/e.exp"_s, u"e.exp"_s, u"/x"_s, u"7"_s, u"2"_s, u"/x"_s};
    s.QuestionnaireList = {QString(), u"q.que"_s};
    s.QuestionnaireCount = 1;
    s.FileList = QList<FileEntry>(3);
    s.FileCount = 2;
    s.FileStep = 2;
    s.CurrentFileEntry = 1;
    s.CurrentExtension = u"que"_s;
    s.CurrentQuestionnaireFile = u"q.que"_s;
    s.CurrentQuestionnaire = 1;
    s.ItemTable = QList<ItemRecord>(4);
    s.ItemCount = 3;
    s.ItemPosition = 2;
    s.CurrentItem = 2;
    s.ResponseColumn = 1;
    s.SkipTarget = u"+2"_s;
    s.GoBackRequest = -1;
    s.History = {0, 1, 2, 0};
    s.HistoryTop = 2;
    s.Responses.allocate(1, 3, 2);
    s.Responses(1, 2, 1) = 5;
    s.ResponseTimes.allocate(1, 3, 2);
    s.MaxItemCount = 3;
    s.MaxColumnCount = 2;
    s.ChosenPoint = 4;
    s.ParameterPieces[1] = u"p5"_s;
    s.ParameterPieceCount = 1;
    s.ThoughtVariableCount = 1;
    s.ThoughtVariableNames = {QString(), u"t"_s};
    s.ThoughtVariableSizes = {0, 4};
    s.ThoughtTexts.allocate(1, 2);
    s.ThoughtListingCount = 1;
    s.ThoughtListingName = {QString(), u"t"_s};
    s.ThoughtListingLimit = {0, 4};
    s.ThoughtCount = {0, 2};
    s.RatedListing = 1;
    s.RatedListingName = u"t"_s;
    s.ThoughtStartColumn = 3;
    s.ThoughtOnsetTime = 10;
    s.ItemOnsetTime = 11;
    s.ResponseStamp = 12;
    s.QuestionnaireStartTime = 13;
    s.SessionStartTime = 14;
    s.ItemsPerQuestionnaire = {0, 3};
    s.ColumnsPerItem.allocate(1, 3);

    s.Message(107) = u"Time is up"_s;
    s.AnswerList.append({u"age"_s, u"30"_s});
    s.AnswerCount = 1;
    s.PrematureEnd = -1;
    s.ImageFile = u"pic.jpg"_s;
    s.ProgramDuration = 5000;
    s.CommandLine = u"/x/e.exp,7,2"_s;
    s.AutoStartMode = -1;
    s.AutoContinue = -1;
}

} // namespace

void TestSessionState::resetClearsTheSession()
{
    RecordingSessionHooks hooks;
    ScopedSessionHooks scoped(&hooks);
    Session() = SessionState();
    SessionState &s = Session();
    fill(s);
    ResetSession();

    QCOMPARE(hooks.calls, QStringList{u"ClearDataOutputTables"_s});
    QCOMPARE(s.CurrentQuestionnaireFile, u"0"_s);
    QCOMPARE(int(s.QuestionnaireCount), 0);
    QVERIFY(s.QuestionnaireList.isEmpty());
    QCOMPARE(int(s.FileCount), 0);
    QVERIFY(s.FileList.isEmpty());
    QCOMPARE(int(s.FileStep), 0);
    QCOMPARE(int(s.CurrentFileEntry), 0);
    QVERIFY(s.CurrentExtension.isEmpty());
    QCOMPARE(int(s.CurrentQuestionnaire), 0);
    QVERIFY(s.ItemTable.isEmpty());
    QCOMPARE(int(s.ItemCount), 0);
    QCOMPARE(int(s.ItemPosition), 0);
    QCOMPARE(int(s.CurrentItem), 0);
    QCOMPARE(int(s.ResponseColumn), 0);
    QVERIFY(s.SkipTarget.isEmpty());
    QCOMPARE(int(s.GoBackRequest), 0);
    QVERIFY(s.History.isEmpty());
    QCOMPARE(int(s.HistoryTop), 0);
    QVERIFY(s.Responses.isEmpty());
    QVERIFY(s.ResponseTimes.isEmpty());
    QCOMPARE(int(s.MaxItemCount), 0);
    QCOMPARE(int(s.MaxColumnCount), 0);
    QCOMPARE(s.ChosenPoint, QVariant(0));
    QCOMPARE(int(s.ParameterPieceCount), 0);
    QVERIFY(s.ParameterPieces[1].isEmpty());
    QCOMPARE(int(s.ThoughtVariableCount), 0);
    QVERIFY(s.ThoughtVariableNames.isEmpty());
    QVERIFY(s.ThoughtVariableSizes.isEmpty());
    QVERIFY(s.ThoughtTexts.isEmpty());
    QCOMPARE(int(s.ThoughtListingCount), 0);
    QVERIFY(s.ThoughtListingName.isEmpty() && s.ThoughtListingLimit.isEmpty() && s.ThoughtCount.isEmpty());
    QCOMPARE(int(s.RatedListing), 0);
    QVERIFY(s.RatedListingName.isEmpty());
    QCOMPARE(int(s.ThoughtStartColumn), 0);
    QCOMPARE(s.ThoughtOnsetTime + s.ItemOnsetTime + s.ResponseStamp + s.QuestionnaireStartTime, 0u);
    QVERIFY(s.ItemsPerQuestionnaire.isEmpty());
    QVERIFY(s.ColumnsPerItem.isEmpty());
    QVERIFY(s.Identity.ExperimentPath.isEmpty());
    QVERIFY(s.Identity.SubjectId.isEmpty());
    QVERIFY(s.Identity.ConditionCode.isEmpty());
}

void TestSessionState::resetKeepsWhatOutlivesASession()
{
    Session() = SessionState();
    SessionState &s = Session();
    fill(s);
    ResetSession();

    QCOMPARE(s.Message(107), u"Time is up"_s);
    QCOMPARE(int(s.AnswerCount), 1);
    QCOMPARE(s.AnswerList.at(1).Answer, u"30"_s);
    QCOMPARE(int(s.PrematureEnd), -1);
    QCOMPARE(s.ImageFile, u"pic.jpg"_s);
    QCOMPARE(s.ProgramDuration, 5000);
    QCOMPARE(s.Identity.ExperimentTitle, u"e.exp"_s);
    QCOMPARE(s.Identity.ExperimentFolder, u"/x"_s);
    QCOMPARE(s.Identity.DataRoot, u"/x"_s);
    QCOMPARE(s.CommandLine, u"/x/e.exp,7,2"_s);
    QCOMPARE(int(s.AutoStartMode), -1);
    QCOMPARE(int(s.AutoContinue), -1);
    // A session has run: the codes dialog relies on this to tell the end of
    // a session from a program start.
    QCOMPARE(s.SessionStartTime, 14u);
}

void TestSessionState::messagesByCode()
{
    SessionState s;
    QVERIFY(s.Message(101).isEmpty());
    s.Message(125) = u"Please Specify"_s;
    QCOMPARE(s.MessageTable[24], u"Please Specify"_s);
    QVERIFY_THROWS_EXCEPTION(RoutineError, s.Message(100));
    QVERIFY_THROWS_EXCEPTION(RoutineError, s.Message(126));
    QCOMPARE(s.AnswerList.size(), 1); // entry 0 exists
    QCOMPARE(s.CursorState, qint16(1));
}

void TestSessionState::storesRefuseIndicesOutsideTheirBounds()
{
    Array3D<qint32> times(2, 3, 4);
    times(2, 3, 4) = 9;
    QCOMPARE(times(2, 3, 4), 9);
    QCOMPARE(times(0, 0, 0), 0);
    QVERIFY_THROWS_EXCEPTION(RoutineError, times(3, 0, 0));
    QVERIFY_THROWS_EXCEPTION(RoutineError, times(0, 4, 0));
    QVERIFY_THROWS_EXCEPTION(RoutineError, times(0, 0, -1));
    Array2D<QString> texts;
    QVERIFY_THROWS_EXCEPTION(RoutineError, texts(0, 0));
}

QTEST_GUILESS_MAIN(TestSessionState)
#include "tst_sessionstate.moc"
