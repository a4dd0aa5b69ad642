#include "runner/engine/DocumentRow.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"

#include "platform/Recordset.h"

namespace runner::engine {

namespace {
QString &lastField()
{
    static QString field;
    return field;
}
} // namespace

const QString &DocumentRow::LastField()
{
    return lastField();
}

QVariant DocumentRow::value(const QString &field)
{
    lastField() = field;
    auto found = m_columns.constFind(field);
    if (found == m_columns.cend()) {
        const QStringList names = m_rows.fieldNames();
        int column = -1;
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(field, Qt::CaseInsensitive) == 0) {
                column = i;
                break;
            }
        }
        found = m_columns.insert(field, column);
    }
    // The recordset raises its own errors (with the field's name) for a
    // missing field or row.
    if (*found < 0)
        return m_rows.value(field);
    return m_rows.value(*found);
}

QString DocumentRow::text(const QString &field)
{
    return NumberRules::FieldText(value(field));
}

double DocumentRow::number(const QString &field)
{
    return NumberRules::FieldNumber(value(field));
}

bool DocumentRow::boolean(const QString &field)
{
    return NumberRules::FieldBoolean(value(field));
}

QString DocumentRow::replaceTags(QString text)
{
    const SessionIdentity &identity = Session().Identity;
    text.replace(QStringLiteral("<subject>"), identity.SubjectId);
    text.replace(QStringLiteral("<condition>"), identity.ConditionCode);
    return text;
}

} // namespace runner::engine
