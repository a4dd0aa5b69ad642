#pragma once

#include "docfiles/DocumentKind.h"
#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace editor {

// The document grid's data: the rows of a working copy's Table1 as cell
// texts, addressed as the grid addresses them (columns 1 to MaxCols in the
// layout's field order, rows 1 to DataRowCnt in the query's order), with a
// changed mark per row and an explicit write-back of the marked rows.
//
// Model column c - 1 is grid column c; model row r - 1 is grid row r. One
// row more than the data is shown: typing into it starts a new record,
// which is inserted at the next write-back. Column 1 holds the record key
// and is never changed through the cells.
class DocumentGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DocumentGridModel(QObject *parent = nullptr);
    ~DocumentGridModel() override;

    // Binds to the working copy: the experiment's columns 2 and 3 show
    // Condition and Position, every other column k the k-th field. Throws
    // platform::DatabaseError when the copy cannot be opened or read.
    void bind(const QString &workingPath, docfiles::DocumentKind kind);
    // Reads the rows anew in the layout's order (refresh of the data control).
    void refresh();
    void close();
    bool isBound() const { return m_db.isOpen(); }
    platform::Database &database() { return m_db; }

    int MaxCols() const { return int(m_fields.size()); }
    int DataRowCnt() const { return int(m_rows.size()); }
    QString fieldName(int column) const; // the Table1 field of a grid column
    bool isNumberColumn(int column) const;
    bool isCheckColumn(int column) const;

    QString GetText(int column, int row) const; // "" outside the data
    // Sets a cell's text and marks its row when the text changes. Column 1
    // (the key) is left alone; a number column refuses a text that is no
    // number; row DataRowCnt() + 1 starts a new row. False when refused.
    bool SetText(int column, int row, const QString &text);
    // Marks a row for the next write-back (column −1: the whole row).
    void SetCellDirtyFlag(int row);
    bool isRowMarked(int row) const;
    bool isNewRow(int row) const;
    QList<int> markedRows() const;

    // Writes every marked row to the working copy (new rows are inserted
    // and receive their key) and clears the marks. Unchanged rows cost no
    // statement. Throws platform::DatabaseError; rows not yet written keep
    // their marks.
    void writeBack();

    // Deletes grid row `row` from the grid and its record from the copy.
    void deleteRow(int row);
    // Orders rows 1 to DataRowCnt by the key columns, ascending and stable:
    // number columns by value, text columns as the documents' collation
    // compares them (without regard to case).
    void sortRows(const QList<int> &keyColumns);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Cell texts of stored values and back.
    static QString cellText(platform::FieldType type, const QVariant &stored);
    static QVariant storedValue(platform::FieldType type, const QString &text);

signals:
    // A cell was changed through the view (typing, a list choice, a tick).
    void cellEdited(int column, int row);

private:
    struct Row
    {
        qint64 id = 0;      // 0: not yet in the working copy
        QStringList cells;  // grid columns 1 .. MaxCols
        QStringList stored; // the texts last written or read
        bool marked = false;
    };

    Row newRow() const;
    void prepareStatements();

    platform::Database m_db;
    docfiles::DocumentKind m_kind = docfiles::DocumentKind::Questionnaire;
    QStringList m_fields;               // stored field name per grid column
    QList<platform::FieldType> m_types; // per grid column
    QStringList m_headings;             // per grid column
    QVector<Row> m_rows;
    QString m_table;
};

} // namespace editor
