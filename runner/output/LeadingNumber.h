#pragma once

#include <QString>

namespace output {

// The system's reading of a number at the start of a text: blanks, tabs and
// line feeds are ignored wherever they stand; of the rest the longest leading
// part that forms a number counts (sign, digits, one ".", exponent; "&H" and
// "&O" for hexadecimal and octal). A text without such a part gives 0.
double LeadingNumber(const QString &text);

} // namespace output
