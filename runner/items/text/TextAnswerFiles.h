#pragma once

#include <QList>
#include <QString>

namespace runner::items {

// The files the text answer windows write besides the session's data files:
// a fill-in-the-blank item's own answer file and the essay and key-timing
// files. They live in the experiment's data folder (DataRoot + "\data") and
// nowhere else: a name that would lead out of it (a drive, a full path,
// "..") is refused. Every failure is shown to the experimenter and returned;
// none is passed off as written.
class TextAnswerFiles
{
public:
    // DataRoot + "/data".
    static QString DataFolder();
    // The path inside the data folder that a document's file name (Windows
    // or native separators) stands for; empty when it leads out of it.
    static QString InsideDataFolder(const QString &name);

    // Replaces the file with the one line "~" + answer. The old file stays
    // whole until the new one is complete. A refused name or a missing
    // folder shows "Path <file> not found.", any other failure the data
    // files' "in use" message.
    static bool WriteAnswerFile(const QString &file, const QString &answer);

    // Appends to "<VarName>[ <station code>].txt" the quoted identification
    // line and the essay; with keyTimes also one line to the
    // "_keypress.csv" file of the same name. Returns false when either file
    // could not be written (each failure shown).
    static bool AppendEssay(const QString &varName, const QString &essay, const QList<qint32> *keyTimes);
    // The essay file's path for the variable; empty when the name leads out
    // of the data folder.
    static QString EssayFile(const QString &varName);
};

} // namespace runner::items
