#include "runner/engine/ExperimentTable.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/TextFunctions.h"

#include "platform/Collation.h"
#include "platform/Database.h"
#include "platform/ExcelWorkbook.h"
#include "platform/PathHelper.h"

#include <algorithm>
#include <cmath>

namespace runner::engine {

namespace {

using platform::DatabaseError;
using platform::DatabaseErrorKind;
using platform::Recordset;

const QString tableName = QStringLiteral("table1");

platform::Database openDocument(const QString &path)
{
    return platform::Database::open(platform::PathHelper::resolve(path), platform::Database::Mode::ReadOnly);
}

Recordset readWorkbook(const QString &path)
{
    return platform::ExcelWorkbook::readTable(platform::PathHelper::resolve(path), tableName);
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString textOf(const QVariant &value)
{
    return isNumber(value) ? NumberRules::NumberText(value.toDouble()) : value.toString();
}

// How the document's column holds a value: Condition and File are text
// columns, Position a number column.
enum class Affinity { Text, Number };

// A value as SQLite orders it.
struct SortKey
{
    enum Rank { Null, Number, Text } rank = Null;
    double number = 0;
    QString text;
};

SortKey sortKey(const QVariant &value, Affinity affinity)
{
    if (value.isNull())
        return {};
    if (affinity == Affinity::Number) {
        if (isNumber(value))
            return {SortKey::Number, value.toDouble(), {}};
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok && std::isfinite(number))
            return {SortKey::Number, number, {}};
        return {SortKey::Text, 0, value.toString()};
    }
    return {SortKey::Text, 0, textOf(value)};
}

int compare(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == SortKey::Number)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.rank == SortKey::Text)
        return platform::Collation::compare(a.text, b.text);
    return 0;
}

// trim(lcase(Condition)): SQLite's trim takes off blanks only; a null
// value matches nothing.
bool conditionMatches(const QVariant &value, const QString &key)
{
    if (value.isNull())
        return false;
    return TrimBlanks(textOf(value).toLower()) == key;
}

void requireField(const Recordset &rows, const QString &field)
{
    if (!rows.hasField(field))
        throw DatabaseError(DatabaseErrorKind::FieldNotFound,
                            QStringLiteral("Item not found in this collection: '") + field + QStringLiteral("'."));
}

QVariantList currentRow(const Recordset &rows)
{
    QVariantList row;
    const qsizetype fields = rows.fieldNames().size();
    row.reserve(fields);
    for (int i = 0; i < fields; ++i)
        row.append(rows.value(i));
    return row;
}

// The chosen rows of a workbook's table, in the order of their keys (sheet
// order among equal keys).
struct Selected
{
    QVariantList row;
    QList<SortKey> keys;
};

Recordset ordered(const QStringList &fields, QVector<Selected> &selected)
{
    std::stable_sort(selected.begin(), selected.end(), [](const Selected &a, const Selected &b) {
        for (qsizetype k = 0; k < a.keys.size(); ++k) {
            const int order = compare(a.keys.at(k), b.keys.at(k));
            if (order != 0)
                return order < 0;
        }
        return false;
    });
    QVector<QVariantList> rows;
    rows.reserve(selected.size());
    for (Selected &one : selected)
        rows.append(std::move(one.row));
    return Recordset(fields, std::move(rows));
}

} // namespace

bool ExperimentTable::isWorkbook(const QString &path)
{
    return path.right(4).toLower() == u".xls";
}

Recordset ExperimentTable::rowsByFile(const QString &path)
{
    if (!isWorkbook(path))
        return openDocument(path).query(QStringLiteral("Select * from table1 order by file"));

    Recordset table = readWorkbook(path);
    const QString file = QStringLiteral("File");
    requireField(table, file);
    QVector<Selected> selected;
    selected.reserve(table.count());
    for (table.moveFirst(); !table.eof(); table.moveNext())
        selected.append({currentRow(table), {sortKey(table.value(file), Affinity::Text)}});
    return ordered(table.fieldNames(), selected);
}

Recordset ExperimentTable::conditionRows(const QString &path, const QString &key)
{
    // The condition goes in as a bound value: a code with an apostrophe
    // selects nothing instead of breaking the statement.
    if (!isWorkbook(path))
        return openDocument(path).query(
            QStringLiteral("Select * from table1 where trim(lcase(Condition)) = ? order by condition, position"),
            {key});

    Recordset table = readWorkbook(path);
    const QString condition = QStringLiteral("Condition");
    const QString position = QStringLiteral("Position");
    requireField(table, condition);
    requireField(table, position);
    QVector<Selected> selected;
    for (table.moveFirst(); !table.eof(); table.moveNext()) {
        const QVariant code = table.value(condition);
        if (conditionMatches(code, key))
            selected.append(
                {currentRow(table), {sortKey(code, Affinity::Text), sortKey(table.value(position), Affinity::Number)}});
    }
    return ordered(table.fieldNames(), selected);
}

} // namespace runner::engine
