#include "platform/Recordset.h"

namespace platform {

namespace {

QString foldedName(QStringView name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
        name = name.sliced(1, name.size() - 2);
    return name.toString().toCaseFolded();
}

} // namespace

Recordset::Recordset(QStringList fieldNames, QVector<QVariantList> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows))
{
    m_index.reserve(m_fields.size());
    // A selection that names one column twice answers with the first, as
    // lookups by name did in the original engine.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i)
        m_index.insert(foldedName(m_fields.at(i)), i);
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

bool Recordset::hasField(const QString &name) const
{
    return m_index.contains(foldedName(name));
}

int Recordset::indexOf(const QString &field) const
{
    const auto found = m_index.constFind(foldedName(field));
    if (found == m_index.constEnd())
        throw DatabaseError(DatabaseErrorKind::FieldNotFound,
                            QStringLiteral("Item not found in this collection: '") + field + QStringLiteral("'."));
    return *found;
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
                            QStringLiteral("Item not found in this collection: field ") + QString::number(index)
                                + QStringLiteral("."));
    return currentRow().value(index);
}

} // namespace platform
