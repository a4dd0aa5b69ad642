#include "platform/Recordset.h"

namespace platform {

namespace {

QStringView bareName(QStringView name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
        name = name.sliced(1, name.size() - 2);
    return name;
}

size_t caseInsensitiveHash(QStringView name)
{
    size_t hash = 14695981039346656037ull;
    for (const QChar c : name) {
        char16_t folded = c.unicode();
        if (folded >= u'A' && folded <= u'Z')
            folded += u'a' - u'A';
        else if (folded >= 0x80)
            folded = c.toCaseFolded().unicode();
        hash ^= folded;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

Recordset::Recordset(QStringList fieldNames, QVector<QVariantList> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows))
{
    m_hashes.reserve(m_fields.size());
    for (const QString &name : std::as_const(m_fields))
        m_hashes.append(caseInsensitiveHash(bareName(name)));
}

void Recordset::moveFirst()
{
    m_pos = 0;
}

void Recordset::moveNext()
{
    if (eof())
        throw DatabaseError(DatabaseErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    ++m_pos;
}

void Recordset::moveLast()
{
    m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
}

int Recordset::find(const QString &name) const
{
    const QStringView wanted = bareName(name);
    const size_t hash = caseInsensitiveHash(wanted);
    // A selection that names one column twice answers with the first, as
    // lookups by name did in the original engine.
    for (int i = 0; i < m_hashes.size(); ++i) {
        if (m_hashes.at(i) == hash && wanted.compare(bareName(m_fields.at(i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Recordset::hasField(const QString &name) const
{
    return find(name) >= 0;
}

int Recordset::indexOf(const QString &field) const
{
    const int index = find(field);
    if (index < 0)
        throw DatabaseError(DatabaseErrorKind::FieldNotFound,
                            QStringLiteral("Item not found in this collection: '") + field + QStringLiteral("'."));
    return index;
}

const QVariantList &Recordset::currentRow() const
{
    if (m_pos < 0 || eof())
        throw DatabaseError(DatabaseErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    return m_rows.at(m_pos);
}

QVariant Recordset::value(const QString &field) const
{
    const int index = indexOf(field);
    return currentRow().value(index);
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw DatabaseError(DatabaseErrorKind::FieldNotFound,
                            QStringLiteral("Item not found in this collection: field ") + QString::number(index) +
                                QStringLiteral("."));
    return currentRow().value(index);
}

} // namespace platform
