#include "runner/engine/SessionState.h"

#include "runner/engine/SessionHooks.h"

namespace runner::engine {

SessionState::SessionState()
{
    ParameterPieces.fill(QStringLiteral("0"));
    AnswerList.append(AnswerEntry{});
}

QString &SessionState::Message(int code)
{
    if (code < FirstMessageCode || code >= FirstMessageCode + MessageCount)
        throw RoutineError::subscript();
    return MessageTable[size_t(code - FirstMessageCode)];
}

const QString &SessionState::Message(int code) const
{
    return const_cast<SessionState *>(this)->Message(code);
}

void SessionState::reset()
{
    FileCount = 0;
    QuestionnaireCount = 0;
    QuestionnaireList.clear();
    FileStep = 0;
    CurrentFileEntry = 0;
    FileList.clear();
    CurrentExtension.clear();

    CurrentQuestionnaire = 0;
    ItemPosition = 0;
    ResponseColumn = 0;
    ItemsPerQuestionnaire.clear();
    ColumnsPerItem.clear();

    ParameterPieces.fill(QString());
    ParameterPieceCount = 0;

    ItemTable.clear();
    CurrentQuestionnaireFile = QStringLiteral("0");
    ItemCount = 0;
    CurrentItem = 0;

    MaxItemCount = 0;
    MaxColumnCount = 0;
    SkipTarget.clear();

    ChosenPoint = 0;
    Responses.clear();

    ThoughtStartColumn = 0;
    ThoughtListingCount = 0;
    ThoughtCount.clear();
    ThoughtListingName.clear();
    ThoughtListingLimit.clear();
    RatedListingSize.clear();
    ThoughtTexts.clear();
    RatedListing = 0;
    RatedListingName.clear();
    ThoughtVariableCount = 0;
    ThoughtVariableNames.clear();
    ThoughtVariableSizes.clear();

    ThoughtOnsetTime = 0;
    ItemOnsetTime = 0;
    ResponseStamp = 0;
    ResponseTimes.clear();
    QuestionnaireStartTime = 0;

    GoBackRequest = 0;
    HistoryTop = 0;
    History.clear();

    Identity.ExperimentPath.clear();
    Identity.SubjectId.clear();
    Identity.ConditionCode.clear();
}

SessionState &Session()
{
    static SessionState state;
    return state;
}

void ResetSession()
{
    Session().reset();
    Hooks().ClearDataOutputTables();
}

} // namespace runner::engine
