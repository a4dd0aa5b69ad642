#pragma once

#include "runner/output/AnswerStore.h"
#include "runner/output/DataLayout.h"

#include <QString>
#include <QStringList>

namespace runner::output {

// What the data writers of one session read: who and what was run, the
// questionnaires with their layout and the answers. The end of the session
// fills it from the session state just before it calls a writer.
struct DataSession
{
    QString SubjectId;
    QString ConditionCode;
    QString ExperimentPath;  // full path of the experiment file
    QString ExperimentTitle; // at session start the file name; at its end the stem's base name
    QString ExperimentFolder;
    QString DataRoot;             // the folder that holds the run's "data" folder
    QString StationCode;          // blank-padded as the preference file holds it
    QString LoadedPreferenceFile; // file name of the preference file in use
    QString MissingValueCode = QStringLiteral("99");
    QStringList QuestionnaireList; // entry 0 unused; 1 to QuestionnaireCount
    DataLayout *Layout = nullptr;
    AnswerStore *Answers = nullptr;

    int QuestionnaireCount() const { return qMax(0, int(QuestionnaireList.size()) - 1); }
    QString questionnaire(int q) const
    {
        return q >= 0 && q < QuestionnaireList.size() ? QuestionnaireList[q] : QString();
    }
};

} // namespace runner::output
