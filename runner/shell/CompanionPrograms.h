#pragma once

#include <QString>

namespace runner::shell {

// The programs the main window starts and never waits for: the editor, the
// merge tool, the desktop's file manager, the tutorial page and the program
// that shows a chosen data file; and the check for the word processor that
// document items need. Every start goes through the process layer with an
// argument list: no preference text or path is ever read as a command line.
class CompanionPrograms
{
public:
    // "&Experiment Editor": an editor that is running is brought up through
    // its single-instance link (linkName: its socket; empty = the user's)
    // and none is started; otherwise Quillet of the program folder starts.
    static void ExperimentEditor(const QString &linkName = {});
    // "Merge Data Files": Conflura of the program folder.
    static void MergeDataFiles();
    // "Launch Explorer": the desktop's file manager on the current folder.
    static void LaunchExplorer();
    // "On-Line Tutorial": the tutorial page of the program's help folder.
    static void OnLineTutorial();
    // "View Data" and "View SPSS input file": the chosen file opened by the
    // desktop's program for its type, else by a text editor found on PATH.
    static void ViewDataFile(bool spssInput);

    // LaunchDocumentProgram: "doc" (Microsoft Word) or "wpd" (WordPerfect).
    // The documents are shown through LibreOffice Writer, found on PATH or
    // at the preference's program location (a program or its folder).
    // Returns whether it is available; with a location that names nothing
    // usable the experimenter is told that the items will be skipped.
    static bool DocumentProgramFound(const QString &extension);
    static QString DocumentProgramName(const QString &extension);

    // "<name> is not installed: <path> was not found." for a companion program
    // that is not part of this installation.
    static QString NotInstalledText(const QString &name, const QString &path);

private:
    static bool startCompanion(const QString &name, const QStringList &candidates);
};

} // namespace runner::shell
