#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace platform {
class Recordset;
}

namespace runner::engine {

// The current row of a document's recordset, read the way the readers read
// it: fields by name without regard to case (the column found once per
// recordset), a missing field or a missing row as the database error, a null
// where a text, number or Boolean is read as "Invalid use of Null".
class DocumentRow
{
public:
    explicit DocumentRow(const platform::Recordset &rows) : m_rows(rows) {}

    QVariant value(const QString &field);
    QString text(const QString &field);
    double number(const QString &field);
    bool boolean(const QString &field);

    // "<subject>" and "<condition>" (exactly these lower-case texts, every
    // occurrence, left to right) replaced by the session's codes as entered.
    static QString replaceTags(QString text);

    // The field that the last value() of any row asked for: the readers
    // name it when its value could not be converted.
    static const QString &LastField();

private:
    const platform::Recordset &m_rows;
    QHash<QString, int> m_columns;
};

} // namespace runner::engine
