#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

namespace runner::engine {

// The data output's services that the session engine calls (the data
// layout, the data files, the response workbook). The data output
// implements them and installs its implementation with setInstance(); until
// then every call does nothing, so a session runs without writing data.
class DataOutputServices : public platform::ServiceSlot<DataOutputServices>
{
public:
    virtual ~DataOutputServices() = default;

    // Experiment reader (through SessionHooks).
    virtual void BuildDataLayout() {}
    virtual void PrepareDataFiles() {}
    virtual void ClearDataOutputTables() {}

    // End of the session. WriteDataByQuestionnaire leaves the by-questionnaire
    // data folder current, which the question-order file relies on.
    virtual void WriteDataByQuestionnaire() {}
    virtual void WriteDataByVariable() {}

    // The response workbook window fResponsesXLS (loaded at session start,
    // unloaded at its end) and its per-pass update, which may set SkipTarget.
    virtual void LoadResponsesXLS() {}
    virtual void UnloadResponsesXLS() {}
    virtual void UpdateResponsesXLS(QString &varName) { (void)varName; }
    // The workbook's own tags in an item text (changed in place); in a web
    // page (html) the values are HTML-escaped.
    virtual void ReplaceTextXLS(QString &text, bool html = false) { (void)text, (void)html; }

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): a service that does nothing.
    static DataOutputServices &fallback();
};

} // namespace runner::engine
