#include "runner/output/SessionDataOutput.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"
#include "runner/output/DataFileSupport.h"
#include "runner/output/DataLayoutBuilder.h"

#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"

namespace runner::output {

namespace {

DataLayout &layoutTables()
{
    static DataLayout layout;
    return layout;
}

VariableList &variableTables()
{
    static VariableList list;
    return list;
}

// Responses and ResponseTimes of the session state; a cell outside their
// bounds holds nothing.
class SessionAnswers final : public AnswerStore
{
public:
    QVariant answer(int q, int item, int column) const override
    {
        const auto &r = engine::Session().Responses;
        return r.contains(q, item, column) ? r(q, item, column) : QVariant();
    }
    void setAnswer(int q, int item, int column, const QVariant &value) override
    {
        auto &r = engine::Session().Responses;
        if (r.contains(q, item, column))
            r(q, item, column) = value;
    }
    qint32 responseTime(int q, int item, int column) const override
    {
        const auto &t = engine::Session().ResponseTimes;
        return t.contains(q, item, column) ? t(q, item, column) : 0;
    }
};

SessionAnswers &sessionAnswers()
{
    static SessionAnswers answers;
    return answers;
}

class SessionListings final : public ThoughtListingSource
{
public:
    int ThoughtListingCount() const override { return engine::Session().ThoughtVariableCount; }
    QString ListingName(int entry) const override { return engine::Session().ThoughtVariableNames.value(entry); }
    int MaxThoughts(int entry) const override { return engine::Session().ThoughtVariableSizes.value(entry); }
};

// The counts that the item windows change live in the session state; the
// writers read them from there.
void takeCountsFromSession(DataLayout &layout)
{
    const engine::SessionState &s = engine::Session();
    for (int q = 1; q <= s.QuestionnaireCount; ++q) {
        layout.setItemsPerQuestionnaire(q, s.ItemsPerQuestionnaire.value(q));
        for (int item = 1; item <= layout.ItemsPerQuestionnaire(q); ++item) {
            if (s.ColumnsPerItem.contains(q, item))
                layout.setColumnsPerItem(q, item, s.ColumnsPerItem(q, item).toInt());
        }
    }
}

// The counts as built go to the session state's tables, which the reader
// sized; a count beyond them is the subscript error of the original.
void countsToSession(const DataLayout &layout)
{
    engine::SessionState &s = engine::Session();
    for (int q = 1; q <= s.QuestionnaireCount && q < s.ItemsPerQuestionnaire.size(); ++q) {
        s.ItemsPerQuestionnaire[q] = qint16(layout.ItemsPerQuestionnaire(q));
        for (int item = 1; item <= layout.ItemsPerQuestionnaire(q); ++item) {
            if (!s.ColumnsPerItem.contains(q, item))
                throw engine::RoutineError::subscript();
            s.ColumnsPerItem(q, item) = layout.ColumnsPerItem(q, item);
        }
    }
}

} // namespace

SessionDataOutput::SessionDataOutput() = default;

SessionDataOutput::~SessionDataOutput() = default;

DataLayout &SessionDataOutput::Layout()
{
    return layoutTables();
}

const VariableList &SessionDataOutput::Variables()
{
    return variableTables();
}

const ThoughtListingSource &SessionDataOutput::DeclaredListings()
{
    static SessionListings listings;
    return listings;
}

DataSession SessionDataOutput::currentSession()
{
    const engine::SessionState &s = engine::Session();
    DataSession session;
    // Codes are refused at entry when they hold a control character; a
    // path or file name that holds one still must not split a data row.
    session.SubjectId = s.Identity.subject().oneLine();
    session.ConditionCode = s.Identity.condition().oneLine();
    session.ExperimentPath = datafiles::OneLine(s.Identity.ExperimentPath);
    session.ExperimentTitle = s.Identity.ExperimentTitle;
    session.ExperimentFolder = s.Identity.ExperimentFolder;
    session.DataRoot = s.Identity.DataRoot;
    session.StationCode = s.Preferences.StationCode;
    session.LoadedPreferenceFile = datafiles::OneLine(s.LoadedPreferenceFile);
    session.MissingValueCode = s.MissingValueCode;
    session.QuestionnaireList = s.QuestionnaireList.mid(0, s.QuestionnaireCount + 1);
    session.Layout = &layoutTables();
    session.Answers = &sessionAnswers();
    return session;
}

void SessionDataOutput::BuildDataLayout()
{
    engine::SessionState &s = engine::Session();
    DataLayout &layout = layoutTables();
    layout.allocate(s.QuestionnaireCount, s.MaxItemCount, s.MaxColumnCount);
    DataSession session = currentSession();
    try {
        output::BuildDataLayout(session, DeclaredListings());
    } catch (...) {
        // What was laid out before the failure still reaches the session.
        try {
            countsToSession(layout);
        } catch (...) {
        }
        throw;
    }
    countsToSession(layout);
}

void SessionDataOutput::PrepareDataFiles()
{
    DataSession session = currentSession();
    output::PrepareDataFiles(session);
}

void SessionDataOutput::ClearDataOutputTables()
{
    m_sessionEndLock.reset();
    layoutTables().clear();
    variableTables().clear();
}

void SessionDataOutput::WriteDataByQuestionnaire()
{
    takeCountsFromSession(layoutTables());
    DataSession session = currentSession();
    m_sessionEndLock = std::make_unique<DataFolderLock>(session.DataRoot, session.ExperimentTitle);
    output::WriteDataByQuestionnaire(session);
}

void SessionDataOutput::WriteDataByVariable()
{
    takeCountsFromSession(layoutTables());
    const DataSession session = currentSession();
    if (!m_sessionEndLock)
        m_sessionEndLock = std::make_unique<DataFolderLock>(session.DataRoot, session.ExperimentTitle);
    // Released however the writers end.
    const std::unique_ptr<DataFolderLock> hold = std::move(m_sessionEndLock);
    variableTables() = output::WriteDataByVariable(session);
}

void SessionDataOutput::LoadResponsesXLS()
{
    m_workbook = std::make_unique<ResponseWorkbook>();
    m_workbook->Load();
}

void SessionDataOutput::UnloadResponsesXLS()
{
    if (m_workbook)
        m_workbook->Unload();
    m_workbook.reset();
}

void SessionDataOutput::UpdateResponsesXLS(QString &varName)
{
    if (m_workbook)
        m_workbook->UpdateResponsesXLS(varName);
}

void SessionDataOutput::ReplaceTextXLS(QString &text, bool html)
{
    if (m_workbook)
        m_workbook->ReplaceTextXLS(text, html);
}

} // namespace runner::output
