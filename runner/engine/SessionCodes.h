#pragma once

#include <QString>

// The subject ID and the condition end up in every row of the data files,
// which are lines of text: a code with a line break (or any other control
// character) would split its row. Such codes are refused wherever they
// enter: the codes dialog, the automatic start list and the command line.
namespace SessionCodes {

bool HasControlCharacter(const QString &code);

// The refusal of a subject ID and condition, naming the one at fault; empty
// when both are acceptable.
QString Refusal(const QString &subjectId, const QString &conditionCode);

} // namespace SessionCodes
