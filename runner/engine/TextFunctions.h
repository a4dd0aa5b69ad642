#pragma once

#include <QString>

namespace runner::engine {

// The text with every occurrence of find removed (at most 100 of them,
// compared exactly). An empty find leaves the text unchanged.
QString RemoveAll(const QString &find, const QString &text);

// The text without the blanks at both ends; tabs and line ends stay, as
// they do for the original's Trim and for SQL's trim.
QString TrimBlanks(const QString &text);

// A value as one field of a comma-separated data file: its commas become
// blanks. A subject code "7,8" or a folder "Pilot, v2" would otherwise move
// every later value of the row into the wrong column. The files' readers
// know no quoting, so the value is changed as a number answer is.
QString CsvField(const QString &text);

// A character that would end or split a line of a data file: a control
// character (line breaks and tabs among them), DEL, or a Unicode line or
// paragraph separator.
bool BreaksLine(QChar c);

// The text on one line: every character that BreaksLine becomes a blank.
QString OneLine(const QString &text);

} // namespace runner::engine
