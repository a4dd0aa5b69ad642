#pragma once

#include <QString>

// The text with every occurrence of find removed (at most 100 of them,
// compared exactly). An empty find leaves the text unchanged.
QString RemoveAll(const QString &find, const QString &text);
