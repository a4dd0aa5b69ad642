#pragma once

#include <QString>
#include <QStringList>

namespace runner::shell {

// The recent-run list "ini\lastexp.ini" of the program folder: one experiment
// path per line, most recent first. Up to ten lines are read; a write keeps
// the run just chosen and the five entries before it that differ from it.
class RecentList
{
public:
    static constexpr int MaxRead = 10;
    static constexpr int MaxShown = 5;

    // The file under the program folder.
    static QString defaultFile();

    // Entries 1.. (index 0 here) of the file; a missing or unreadable file gives none.
    static QStringList read(const QString &file);
    // Puts experimentPath first. Returns false (leaving the file as it was) when it cannot be written.
    static bool write(const QString &file, const QString &experimentPath);
};

} // namespace runner::shell
