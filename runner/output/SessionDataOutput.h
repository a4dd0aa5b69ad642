#pragma once

#include "runner/output/DataFolderLock.h"
#include "runner/output/DataLayout.h"
#include "runner/output/DataSession.h"
#include "runner/output/ResponseWorkbook.h"
#include "runner/output/ThoughtListingSource.h"
#include "runner/output/VariableEntry.h"

#include "runner/engine/DataOutputServices.h"

#include <memory>

namespace runner::output {

// The data output of the runner's sessions: the engine's calls (through
// DataOutputServices) on the runner's one session state. The column tables
// that the engine does not keep (names and flags) and the by-variable list
// live here, cleared at the end of every session; the item and column
// counts stay in the session state, where the item windows change them.
class SessionDataOutput final : public engine::DataOutputServices
{
public:
    // Installs itself as the engine's data output for its lifetime.
    SessionDataOutput();
    ~SessionDataOutput() override;

    void BuildDataLayout() override;
    void PrepareDataFiles() override;
    void ClearDataOutputTables() override;
    void WriteDataByQuestionnaire() override;
    void WriteDataByVariable() override;
    void LoadResponsesXLS() override;
    void UnloadResponsesXLS() override;
    void UpdateResponsesXLS(QString &varName) override;
    void ReplaceTextXLS(QString &text, bool html) override;

    // The session's layout; a window that stores a text answer marks its
    // column with setTextFlag(q, item, column, 1).
    static DataLayout &Layout();
    // The merged by-variable columns of the session just written.
    static const VariableList &Variables();

    // The declared thought listings, from the session state until the
    // thought store takes them over.
    static const ThoughtListingSource &DeclaredListings();

private:
    DataSession currentSession();
    std::unique_ptr<ResponseWorkbook> m_workbook;

    // The end of a session writes the experiment's data files under one
    // hold of their lock, from the by-questionnaire files to the by-variable ones.
    std::unique_ptr<DataFolderLock> m_sessionEndLock;
};

} // namespace runner::output
