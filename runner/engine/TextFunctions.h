#pragma once

#include <QString>

// The text with every occurrence of find removed (at most 100 of them,
// compared exactly). An empty find leaves the text unchanged.
QString RemoveAll(const QString &find, const QString &text);

// The text without the blanks at both ends; tabs and line ends stay, as
// they do for the original's Trim and for SQL's trim.
QString TrimBlanks(const QString &text);
