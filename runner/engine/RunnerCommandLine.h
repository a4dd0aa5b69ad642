#pragma once

#include <QString>

namespace runner::engine {

// The runner's command line: "<path>[,<subject>[,<condition>]]".
// Parse() does what the splash window does with the text at start-up:
// double quotes go, the text is padded to three pieces, "0" stands for a
// code that is not given, and a blank-free ",0,0" anywhere asks the codes
// dialog to take the codes from the automatic start list without asking.
class RunnerCommandLine
{
public:
    enum class Run { None, Experiment, Questionnaire };

    // The raw process command line with every double quote removed, trimmed.
    static QString Clean(const QString &raw);
    // Parses a cleaned, non-empty command line. `currentFolder` makes a
    // relative path absolute, since a path here need not carry a drive.
    static RunnerCommandLine Parse(const QString &commandLine, const QString &currentFolder = {});

    QString CommandLine;      // as padded by the parse
    QString ExperimentPath;   // lower case
    QString ExperimentTitle;  // last path component
    QString ExperimentFolder; // the path less its title and the separator before it
    QString SubjectId;        // empty when not given ("0")
    QString ConditionCode;    // empty when not given ("0")
    bool AutoContinue = false;
    bool Valid = false; // false: the path names no file, so no run starts
    Run RunKind = Run::None;
};

} // namespace runner::engine
