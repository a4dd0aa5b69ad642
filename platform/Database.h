#pragma once

#include "platform/DatabaseError.h"
#include "platform/Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace platform {

// The field types of the system's database files and how they are stored here.
//   Long    -> INTEGER
//   Single  -> REAL, rounded to single precision before it is stored
//   Text    -> TEXT
//   Memo    -> TEXT
//   Boolean -> INTEGER holding -1 or 0
enum class FieldType { Long, Single, Text, Memo, Boolean, AutoIncrement };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    QVariant defaultValue; // null: no default
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields; // in the system's order
};

// One open database file (SQLite through Qt Sql's QSQLITE driver).
// Table and field names are matched without regard to case; every outside
// value goes in as a bound parameter. Every failure throws DatabaseError.
// Movable, not copyable; the connection closes when the object dies.
// Each connection carries the documents' text collation (WIN1252NOCASE, which
// every Text and Memo column created here uses) and the Jet text functions
// lcase and ucase, so the system's selections run as written, e.g.
//   "Select * from table1 where trim(lcase(Condition)) = ? order by condition, position".
class Database
{
public:
    enum class Mode { ReadWrite, ReadOnly };

    Database();
    ~Database();
    Database(Database &&) noexcept;
    Database &operator=(Database &&) noexcept;

    // Opens an existing file. A missing file, a file that is not a database
    // and a file that cannot be opened in the asked mode each throw their own
    // kind; a failed open creates or changes nothing.
    static Database open(const QString &path, Mode mode = Mode::ReadWrite);
    // Creates a new, empty database. Never overwrites: an existing file throws AlreadyExists.
    static Database create(const QString &path);

    bool isOpen() const;
    QString path() const;
    void close();

    // The Qt Sql connection behind this object, for a QSqlTableModel bound to
    // the file (it has the collation and functions installed). Valid while
    // this object is open; never close or remove it yourself.
    QString connectionName() const;
    QSqlDatabase connection() const;

    // Schema.
    void createTable(const TableDef &table);
    bool hasTable(const QString &name) const;
    QString tableName(const QString &anyCase) const;                       // stored spelling; throws TableNotFound
    QStringList fieldNames(const QString &table) const;                    // in stored order; throws TableNotFound
    QString fieldName(const QString &table, const QString &anyCase) const; // throws FieldNotFound

    // Runs a statement with positional (?) parameters, bound in order.
    // A bool parameter is bound as -1 or 0. Returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs a selection; the recordset holds every row, in the order the query gives.
    Recordset query(const QString &sql, const QVariantList &params = {}) const;
    // Every row of a table in stored order ("SELECT * FROM [table]"), the
    // table found without regard to case.
    Recordset openTable(const QString &table) const;
    // Appends one row; fields not named take their defaults. Field names are
    // matched without regard to case; each value is converted to its column's
    // type first (REAL: single precision; INTEGER: whole number, halves to
    // even, 32-bit range, bool as -1/0; TEXT: text), so a value the field
    // cannot hold throws TypeConversion or Overflow. Returns the new rowid.
    qint64 addRow(const QString &table, const QVariantMap &values = {});
    // Sets fields of the row whose `ID` is id (the rowid in a table without
    // an ID field), converted as addRow does.
    void updateRow(const QString &table, qint64 id, const QVariantMap &values);

    void beginTransaction();
    void commit();
    void rollback();

    // Writes a compacted copy of the whole database into a new file
    // (VACUUM INTO). An existing target throws AlreadyExists.
    void compactInto(const QString &targetPath) const;

    // Turns a value into what the file stores for a field type:
    // Single -> rounded to float; Boolean -> -1/0; Long -> whole number
    // (halves to even, 32-bit range); Text/Memo -> text. Null stays null.
    // Throws TypeConversion or Overflow for a value the type cannot hold.
    static QVariant toStored(FieldType type, const QVariant &value);
    // The single-precision value of a stored number (4.2 reads as 4.19999980926513671875).
    static float toSingle(const QVariant &value);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
