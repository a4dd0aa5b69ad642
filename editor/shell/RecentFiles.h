#pragma once

#include <QString>
#include <QStringList>

namespace editor {

// The editor's "Recent Files" list: keys "1" (newest) to "10" of the
// editor's settings, each a closed document's caption ("a.exp -- /x/a.exp").
class RecentFiles
{
public:
    static constexpr int Size = 10;

    // Entries 1 to 10 (index 0 is entry 1); absent keys give empty texts.
    static QStringList read();
    // A document window closed: its caption goes to the top unless it is
    // already listed anywhere or names an untitled document. Returns true
    // when the list changed.
    static bool addClosedDocument(const QString &caption);
    // Splits an entry at its first " -- " into title and path; false when it has none.
    static bool split(const QString &entry, QString &title, QString &path);
};

} // namespace editor
