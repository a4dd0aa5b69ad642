#pragma once

#include <QString>

namespace runner::engine {

// The subject ID and the condition end up in every row of the data files,
// which are lines of text in the Windows-1252 code page: a code with a line
// break (or any other control character) would split its row, and one with a
// character that the code page cannot hold would be stored changed (as "?"),
// so that two participants' codes could become one. Such codes are refused
// wherever they enter: the codes dialog, the automatic start list and the
// command line.
namespace SessionCodes {

bool HasControlCharacter(const QString &code);
bool HasUnstorableCharacter(const QString &code);
// Neither of the two.
bool IsAcceptable(const QString &code);

// The refusal of a subject ID and condition, naming the one at fault; empty
// when both are acceptable.
QString Refusal(const QString &subjectId, const QString &conditionCode);

} // namespace SessionCodes

} // namespace runner::engine
