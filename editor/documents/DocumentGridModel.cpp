#include "editor/documents/DocumentGridModel.h"

#include "docfiles/DocumentSchema.h"

#include <QFont>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace editor {

namespace {

using platform::FieldType;

platform::DatabaseError sqlError(const QSqlQuery &query)
{
    return platform::DatabaseError(platform::DatabaseErrorKind::Sql, query.lastError().text());
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool readNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

DocumentGridModel::DocumentGridModel(QObject *parent) : QAbstractTableModel(parent) {}

DocumentGridModel::~DocumentGridModel() = default;

void DocumentGridModel::bind(const QString &workingPath, docfiles::DocumentKind kind)
{
    beginResetModel();
    m_rows.clear();
    m_fields.clear();
    m_types.clear();
    m_headings.clear();
    m_kind = kind;
    endResetModel();
    m_db = platform::Database::open(workingPath);
    m_table = m_db.tableName(docfiles::DocumentSchema::rowTableName());
    QStringList fields = m_db.fieldNames(m_table);
    if (kind == docfiles::DocumentKind::Experiment) {
        const int condition = int(fields.indexOf(m_db.fieldName(m_table, QStringLiteral("Condition"))));
        const int position = int(fields.indexOf(m_db.fieldName(m_table, QStringLiteral("Position"))));
        if (condition >= 0 && position >= 0) {
            fields.removeAt(condition);
            fields.insert(1, m_db.fieldName(m_table, QStringLiteral("Condition")));
            fields.removeAll(m_db.fieldName(m_table, QStringLiteral("Position")));
            fields.insert(2, m_db.fieldName(m_table, QStringLiteral("Position")));
        }
    }
    const platform::TableDef schema = docfiles::DocumentSchema::rowTable(kind);
    for (const QString &field : fields) {
        FieldType type = FieldType::Text;
        for (const platform::FieldDef &def : schema.fields) {
            if (def.name.compare(field, Qt::CaseInsensitive) == 0)
                type = def.type;
        }
        m_fields.append(field);
        m_types.append(type);
        m_headings.append(field);
    }
    refresh();
}

void DocumentGridModel::refresh()
{
    if (!m_db.isOpen())
        return;
    const QString sql = m_kind == docfiles::DocumentKind::Experiment
                            ? QStringLiteral("select * from [table1] order by [condition], [position]")
                            : QStringLiteral("select * from [table1] order by [questionnumber]");
    platform::Recordset rows = m_db.query(sql);
    QList<int> source;
    const QStringList names = rows.fieldNames();
    for (const QString &field : std::as_const(m_fields)) {
        int index = -1;
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(field, Qt::CaseInsensitive) == 0)
                index = i;
        }
        source.append(index);
    }
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.count());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Row row;
        for (int c = 0; c < m_fields.size(); ++c)
            row.cells.append(source.at(c) < 0 ? QString() : cellText(m_types.at(c), rows.value(source.at(c))));
        row.id = row.cells.value(0).toLongLong();
        row.stored = row.cells;
        m_rows.append(row);
    }
    endResetModel();
}

void DocumentGridModel::close()
{
    m_db.close();
}

QString DocumentGridModel::fieldName(int column) const
{
    return m_fields.value(column - 1);
}

bool DocumentGridModel::isNumberColumn(int column) const
{
    if (column < 1 || column > MaxCols())
        return false;
    const FieldType type = m_types.at(column - 1);
    return type == FieldType::Single || type == FieldType::Long || type == FieldType::AutoIncrement;
}

bool DocumentGridModel::isCheckColumn(int column) const
{
    return column >= 1 && column <= MaxCols() && m_types.at(column - 1) == FieldType::Boolean;
}

QString DocumentGridModel::GetText(int column, int row) const
{
    if (row < 1 || row > DataRowCnt() || column < 1 || column > MaxCols())
        return {};
    return m_rows.at(row - 1).cells.at(column - 1);
}

DocumentGridModel::Row DocumentGridModel::newRow() const
{
    Row row;
    for (int c = 1; c <= MaxCols(); ++c)
        row.cells.append(isCheckColumn(c) ? QStringLiteral("2") : QString());
    row.stored = row.cells;
    return row;
}

bool DocumentGridModel::SetText(int column, int row, const QString &text)
{
    if (column < 2 || column > MaxCols() || row < 1 || row > DataRowCnt() + 1)
        return false;
    double number = 0;
    if (isNumberColumn(column) && !text.trimmed().isEmpty() && !readNumber(text, number))
        return false;
    if (isCheckColumn(column) && text != QLatin1String("0") && text != QLatin1String("1") && text != QLatin1String("2"))
        return false;
    if (row == DataRowCnt() + 1) {
        // The row below the data is the place of a new record; an editor
        // that leaves it as it was starts none.
        if (text == newRow().cells.at(column - 1))
            return true;
        beginInsertRows({}, DataRowCnt() + 1, DataRowCnt() + 1);
        m_rows.append(newRow());
        endInsertRows();
    }
    Row &target = m_rows[row - 1];
    if (target.cells.at(column - 1) == text)
        return true;
    target.cells[column - 1] = text;
    target.marked = true;
    const QModelIndex cell = index(row - 1, column - 1);
    emit dataChanged(cell, cell);
    return true;
}

void DocumentGridModel::SetCellDirtyFlag(int row)
{
    if (row >= 1 && row <= DataRowCnt())
        m_rows[row - 1].marked = true;
}

bool DocumentGridModel::isRowMarked(int row) const
{
    return row >= 1 && row <= DataRowCnt() && m_rows.at(row - 1).marked;
}

bool DocumentGridModel::isNewRow(int row) const
{
    return row >= 1 && row <= DataRowCnt() && m_rows.at(row - 1).id == 0;
}

QList<int> DocumentGridModel::markedRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).marked)
            rows.append(r + 1);
    }
    return rows;
}

void DocumentGridModel::writeBack()
{
    if (!m_db.isOpen())
        return;
    QList<int> pending;
    for (int r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows.at(r);
        if (row.marked && (row.id == 0 || row.cells != row.stored))
            pending.append(r);
        else if (row.marked)
            m_rows[r].marked = false;
    }
    if (pending.isEmpty())
        return;

    QStringList assignments;
    QStringList names;
    for (int c = 2; c <= MaxCols(); ++c) {
        assignments.append(quoted(m_fields.at(c - 1)) + QStringLiteral(" = ?"));
        names.append(quoted(m_fields.at(c - 1)));
    }
    QSqlQuery update(m_db.connection());
    QSqlQuery insert(m_db.connection());
    if (!update.prepare(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quoted(m_fields.at(0)) +
                        QStringLiteral(" = ?")))
        throw sqlError(update);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + quoted(m_table) + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(")")))
        throw sqlError(insert);

    m_db.beginTransaction();
    try {
        for (int r : std::as_const(pending)) {
            Row &row = m_rows[r];
            QSqlQuery &query = row.id == 0 ? insert : update;
            for (int c = 2; c <= MaxCols(); ++c)
                query.addBindValue(storedValue(m_types.at(c - 1), row.cells.at(c - 1)));
            if (row.id != 0)
                query.addBindValue(row.id);
            if (!query.exec())
                throw sqlError(query);
            if (row.id == 0) {
                row.id = query.lastInsertId().toLongLong();
                row.cells[0] = QString::number(row.id);
            }
        }
        m_db.commit();
    } catch (...) {
        m_db.rollback();
        // Rows inserted in the rolled-back transaction are new again.
        for (int r : std::as_const(pending)) {
            if (m_rows.at(r).stored.value(0).isEmpty()) {
                m_rows[r].id = 0;
                m_rows[r].cells[0].clear();
            }
        }
        throw;
    }
    for (int r : std::as_const(pending)) {
        m_rows[r].stored = m_rows.at(r).cells;
        m_rows[r].marked = false;
    }
}

void DocumentGridModel::deleteRow(int row)
{
    if (row < 1 || row > DataRowCnt())
        return;
    const qint64 id = m_rows.at(row - 1).id;
    if (id != 0 && m_db.isOpen())
        m_db.execute(QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE ") +
                         quoted(m_fields.at(0)) + QStringLiteral(" = ?"),
                     {id});
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
}

void DocumentGridModel::sortRows(const QList<int> &keyColumns)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QVector<int> order(m_rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    auto less = [&](int a, int b) {
        for (int column : keyColumns) {
            const QString &left = m_rows.at(a).cells.at(column - 1);
            const QString &right = m_rows.at(b).cells.at(column - 1);
            int comparison = 0;
            if (isNumberColumn(column)) {
                // Empty cells come first, as the grid orders blanks.
                double x = 0, y = 0;
                const bool hasX = readNumber(left, x), hasY = readNumber(right, y);
                comparison = hasX != hasY ? (hasX ? 1 : -1) : (x < y ? -1 : (x > y ? 1 : 0));
            } else {
                comparison = left.compare(right, Qt::CaseInsensitive);
            }
            if (comparison != 0)
                return comparison < 0;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), less);
    QVector<Row> sorted;
    sorted.reserve(m_rows.size());
    QVector<int> newPlace(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(m_rows.at(order.at(i)));
        newPlace[order.at(i)] = i;
    }
    m_rows = sorted;
    QModelIndexList after;
    for (const QModelIndex &index : before) {
        const int row = index.row() < newPlace.size() ? newPlace.at(index.row()) : index.row();
        after.append(this->index(row, index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int DocumentGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_fields.isEmpty() ? 0 : DataRowCnt() + 1;
}

int DocumentGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : MaxCols();
}

QVariant DocumentGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column() + 1;
    const QString text = GetText(column, index.row() + 1);
    if (isCheckColumn(column)) {
        if (role != Qt::CheckStateRole)
            return {};
        if (index.row() >= DataRowCnt())
            return {};
        return text == QLatin1String("1") ? Qt::Checked
                                          : (text == QLatin1String("0") ? Qt::Unchecked : Qt::PartiallyChecked);
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    return {};
}

bool DocumentGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int column = index.column() + 1;
    const int row = index.row() + 1;
    QString text;
    if (isCheckColumn(column)) {
        if (role != Qt::CheckStateRole)
            return false;
        const int state = value.toInt();
        text = QString::number(state == Qt::Checked ? 1 : (state == Qt::Unchecked ? 0 : 2));
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    const QString before = GetText(column, row);
    const bool wasNew = row > DataRowCnt();
    if (!SetText(column, row, text))
        return false;
    if (wasNew || before != text)
        emit cellEdited(column, row);
    return true;
}

Qt::ItemFlags DocumentGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int column = index.column() + 1;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column == 1)
        return flags;
    if (isCheckColumn(column))
        return flags | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
    return flags | Qt::ItemIsEditable;
}

QVariant DocumentGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section < DataRowCnt() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
        return {};
    }
    if (role == Qt::DisplayRole)
        return m_headings.value(section);
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

bool DocumentGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= m_headings.size())
        return false;
    m_headings[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString DocumentGridModel::cellText(FieldType type, const QVariant &stored)
{
    if (stored.isNull())
        return type == FieldType::Boolean ? QStringLiteral("2") : QString();
    switch (type) {
    case FieldType::Single: {
        const float value = float(stored.toDouble());
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QString::fromLatin1(buffer, int(result.ptr - buffer));
    }
    case FieldType::Boolean:
        return stored.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Long:
    case FieldType::AutoIncrement:
        return QString::number(stored.toLongLong());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return stored.toString();
}

QVariant DocumentGridModel::storedValue(FieldType type, const QString &text)
{
    switch (type) {
    case FieldType::Boolean:
        // An undecided box is stored as the unticked state a Boolean field can hold.
        return text == QLatin1String("1") ? -1 : 0;
    case FieldType::Single:
    case FieldType::Long:
    case FieldType::AutoIncrement: {
        double number = 0;
        if (!readNumber(text, number))
            return QVariant(QMetaType(QMetaType::Double));
        return platform::Database::toStored(type == FieldType::Single ? FieldType::Single : FieldType::Long, number);
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return text;
}

} // namespace editor
