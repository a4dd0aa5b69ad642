#pragma once

#include "platform/DatabaseError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

// A snapshot of the rows of one selection, with a current row.
// Fields are found by name without regard to case ("[Name]" brackets allowed).
// Reading a field with no current row throws NoCurrentRecord; an unknown
// field throws FieldNotFound. A null field value comes back as a null QVariant.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVariantList> rows);

    int count() const { return int(m_rows.size()); }    // RecordCount
    bool eof() const { return m_pos >= m_rows.size(); } // EOF: past the last row (or empty)
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst();                           // MoveFirst (on an empty set: stays at EOF)
    void moveNext();                            // MoveNext (past the last row: EOF; at EOF throws NoCurrentRecord)
    void moveLast();                            // MoveLast (on an empty set: stays at EOF)
    int position() const { return int(m_pos); } // 0-based index of the current row

    QStringList fieldNames() const { return m_fields; }
    bool hasField(const QString &name) const;
    QVariant value(const QString &field) const;
    QVariant value(int index) const;
    QVariant operator[](const QString &field) const { return value(field); }

private:
    int find(const QString &field) const;    // -1 when absent
    int indexOf(const QString &field) const; // throws FieldNotFound
    const QVariantList &currentRow() const;  // throws NoCurrentRecord

    QStringList m_fields;
    // Case-insensitive hashes of the names, parallel to m_fields: readers
    // look fields up by name for every value, so this avoids building a
    // folded copy of the name on each read.
    QVector<size_t> m_hashes;
    QVector<QVariantList> m_rows;
    qsizetype m_pos = 0;
};

} // namespace platform
