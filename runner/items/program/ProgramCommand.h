#pragma once

#include <QString>
#include <QStringList>

namespace runner::items {

// How the program item turns its program file and parameters into a start:
// the "max" window rule, the timing product's launcher form and the outside
// experiment program's script and subject. Programs always get an argument
// list, never a shell line.
class ProgramCommand
{
public:
    // Parameters "max" (any case) or ending in " max" ask for a maximised
    // window; the word itself is cut off.
    static QString WindowStyle(const QString &parameters, bool &maximised);
    // The last 14 characters, in lower case, are "executevek.exe".
    static bool IsLauncher(const QString &programFile);
    // The last 12 characters, in lower case, are "inquisit.exe".
    static bool IsInquisit(const QString &programFile);
    // "/" + subject + "," + condition + "," + parameters + ",all": the one
    // argument the launcher reads.
    static QString LauncherArgument(const QString &subject, const QString &condition, const QString &parameters);
    // The parameters as arguments (blanks separate them, double quotes group).
    static QStringList Arguments(const QString &parameters);
    // The script (its enclosing quotes dropped: it travels as one argument)
    // and the subject.
    static QStringList InquisitArguments(const QString &script, const QString &subject);
    // The program named by a command line of an open command ("C:\x\a.exe" "%1").
    static QString OpenCommandProgram(const QString &command);
};

} // namespace runner::items
