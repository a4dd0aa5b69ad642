#pragma once

#include <QString>

struct sqlite3;

namespace platform {

// Text comparison of the documents' locale (US English, code page 1252) as
// the original database engine made it: letters without regard to case, an
// accented letter next to its base letter, punctuation before digits before
// letters. Two texts are equal only when they differ in letter case alone.
class Collation
{
public:
    // The collation's name in SQL ("... COLLATE WIN1252NOCASE").
    static QString name();

    // <0, 0, >0 as a sorts before, equal to or after b.
    static int compare(QStringView a, QStringView b);

    // Installs the collation and the Jet text functions lcase and ucase on one
    // SQLite connection. Returns false when SQLite refused them.
    static bool registerOn(sqlite3 *connection);
};

} // namespace platform
