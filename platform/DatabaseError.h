#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The distinct failures of the database layer. Each carries the error number
// the original engine gave for it, because callers map those numbers to the
// system's fixed message texts.
enum class DatabaseErrorKind {
    NoCurrentRecord, // 3021: a field read or edit with no current row
    FileNotFound,    // 3024: the database file (or its folder) does not exist
    NotADatabase,    // 3343: the file exists but is not a database
    TableNotFound,   // 3078: no table of that name
    FieldNotFound,   // 3265: no field of that name ("item not found in this collection")
    AlreadyExists,   // 3204: creation refused because the file exists
    ReadOnly,        // 3051: the file cannot be opened for writing (permission, busy, read-only)
    TypeConversion,  // 3421: a value the field's type cannot hold (text in a number field)
    Overflow,        // 3349: a number outside the field's range
    Sql,             // any other engine failure: number 3000 and the engine's own text
};

class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(DatabaseErrorKind kind, const QString &description);
    // For an engine failure that has a number of its own (3420 closed database...).
    DatabaseError(DatabaseErrorKind kind, const QString &description, int number);

    DatabaseErrorKind kind() const { return m_kind; }
    int number() const { return m_number; } // the engine error number (see above)
    QString description() const { return m_description; }

    static int numberOf(DatabaseErrorKind kind);

private:
    DatabaseErrorKind m_kind;
    QString m_description;
    int m_number;
};

} // namespace platform
