#pragma once

#include "runner/output/SpssVariable.h"

#include <QString>

#include <functional>

namespace runner::output {

enum class SpssAppendResult {
    NothingToWrite, // an empty list: no file was searched, created or changed
    Written,        // the case is in the file
    Cancelled,      // the file was held elsewhere and the experimenter gave up
    Failed,         // the file could not be written; it is as it was
    WrittenBeside,  // the file could not be read: kept untouched, the case went to a continuation file
};

// Adds one case to the SPSS data file at path (relative paths against the
// current folder). A missing file is created with one variable per list entry
// (string variables 50 wide, each with its label when it has one); an existing
// file decides which entries are written: values go to the file variable of
// the same name (case and surrounding blanks ignored), converted with a
// message when the types differ; entries the file lacks are dropped.
//
// SPSS files cannot be appended to in place, so the existing file is read
// and written again with the new case into a new file that replaces the old
// one only once it is complete and on disk: a crash or a full disk leaves the
// sessions already in the file as they were.
//
// A file held by another program asks "Error opening SPSS file for
// append..." with OK (try again) and Cancel (leave this file out).
//
// A file that cannot be read (damaged, cut short) is left untouched and the
// case goes to the first continuation file beside it that is missing or
// readable (ContinuationPath); a box tells the experimenter both names.
// On failure, reason receives the system's text of it.
SpssAppendResult AppendSpssCase(const QString &path, const SpssVariableList &variables, QString *reason = nullptr);

// "<name> (continued <number>).sav" beside the damaged file.
QString ContinuationPath(const QString &damagedPath, int number);

// Tests: called with the number of bytes written so far before every write
// of the new file; returning false makes that write fail.
void setSpssWriteProbe(std::function<bool(qint64 offset)> probe);

} // namespace runner::output
