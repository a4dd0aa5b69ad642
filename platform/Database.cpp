#include "platform/Database.h"

#include "platform/Collation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace platform {

namespace {

using Kind = DatabaseErrorKind;

std::atomic<quint64> connectionCounter{0};

// How a column's declared type says its values are held. The layer's own
// tables declare exactly INTEGER, REAL and TEXT; other declarations are
// read with SQLite's affinity rules and left as they are.
enum class Affinity { Integer, Single, Text, Other };

Affinity affinityOf(const QString &declared)
{
    const QString type = declared.trimmed().toUpper();
    if (type == QLatin1String("REAL"))
        return Affinity::Single;
    if (type.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    return Affinity::Other;
}

QString foldedName(QStringView name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.front() == u'[' && name.back() == u']')
        name = name.sliced(1, name.size() - 2);
    return name.toString().toCaseFolded();
}

QString quoteIdentifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool isIntegral(const QVariant &value);

DatabaseError closedError()
{
    return DatabaseError(Kind::Sql, QStringLiteral("The database is not open."), 3420);
}

DatabaseError errorFrom(int code, const QString &text)
{
    if (text.startsWith(QLatin1String("no such table")))
        return DatabaseError(Kind::TableNotFound, text);
    if (text.startsWith(QLatin1String("no such column")))
        return DatabaseError(Kind::FieldNotFound, text);
    if (code >= 0) {
        switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DatabaseError(Kind::NotADatabase, text);
        case SQLITE_CANTOPEN:
            return DatabaseError(Kind::FileNotFound, text);
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DatabaseError(Kind::ReadOnly, text);
        default:
            break;
        }
    }
    return DatabaseError(Kind::Sql, text);
}

DatabaseError errorFrom(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return errorFrom(numeric ? code : -1, text);
}

DatabaseError errorFrom(sqlite3 *connection)
{
    return errorFrom(sqlite3_extended_errcode(connection),
                     QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(connection))));
}

// Binds one value; text as UTF-16, which SQLite stores as UTF-8.
int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default:
        if (isIntegral(value))
            return sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    }
    const QString text = value.toString();
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

DatabaseError conversionError(const QVariant &value)
{
    return DatabaseError(Kind::TypeConversion,
                         QStringLiteral("Data type conversion error: '") + value.toString() + QStringLiteral("'."));
}

DatabaseError overflowError(const QVariant &value)
{
    return DatabaseError(Kind::Overflow,
                         QStringLiteral("Numeric field overflow: '") + value.toString() + QStringLiteral("'."));
}

bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The numeric value of a field value as the engine converts it; throws for a
// text that holds no number.
double numberOf(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        number = value.toString().trimmed().toDouble(&ok); // C locale, whatever the user's
    else
        number = value.toDouble(&ok);
    if (!ok || std::isnan(number))
        throw conversionError(value);
    return number;
}

// A value as Qt binds it, with the system's Boolean -1/0.
QVariant bindable(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qint64(value.toBool() ? -1 : 0));
    if (value.typeId() == QMetaType::Float)
        return QVariant(double(value.toFloat()));
    return value;
}

QString realLiteral(double value)
{
    if (!std::isfinite(value))
        throw overflowError(value);
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

// A default as an SQL literal: DDL cannot bind parameters, so the value is
// formatted here, text quoted with its quotes doubled, numbers in C locale.
QString defaultLiteral(FieldType type, const QVariant &value)
{
    const QVariant stored = Database::toStored(type, value);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString text = stored.toString();
        if (text.contains(QChar(0)))
            throw conversionError(value);
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    case FieldType::Single:
        return realLiteral(stored.toDouble());
    case FieldType::Long:
    case FieldType::Boolean:
    case FieldType::AutoIncrement:
        return QString::number(stored.toLongLong());
    }
    return {};
}

QString columnDeclaration(const FieldDef &field)
{
    QString declaration;
    switch (field.type) {
    case FieldType::AutoIncrement:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Long:
    case FieldType::Boolean:
        declaration = QStringLiteral("INTEGER");
        break;
    case FieldType::Single:
        declaration = QStringLiteral("REAL");
        break;
    case FieldType::Text:
    case FieldType::Memo:
        declaration = QStringLiteral("TEXT COLLATE ") + Collation::name();
        break;
    }
    if (!field.defaultValue.isNull())
        declaration += QStringLiteral(" DEFAULT ") + defaultLiteral(field.type, field.defaultValue);
    return declaration;
}

QVariant convertForColumn(Affinity affinity, const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    switch (affinity) {
    case Affinity::Integer:
        return Database::toStored(FieldType::Long, value);
    case Affinity::Single:
        return Database::toStored(FieldType::Single, value);
    case Affinity::Text:
        return Database::toStored(FieldType::Text, value);
    case Affinity::Other:
        break;
    }
    return bindable(value);
}

struct TableInfo
{
    QString name;
    bool columnsLoaded = false;
    QStringList fields;
    QList<Affinity> affinities;
    QHash<QString, int> fieldIndex; // folded name -> column
    int idColumn = -1;
};

} // namespace

struct Database::Impl
{
    QString path;
    QString connectionName;
    QSqlDatabase db;
    sqlite3 *handle = nullptr; // the connection under db, for the collation and selections
    mutable bool tablesLoaded = false;
    mutable QHash<QString, TableInfo> tables;   // folded name -> table
    mutable QHash<QString, QSqlQuery> prepared; // statements of addRow and updateRow

    ~Impl() { closeConnection(); }

    void connect(const QString &absolutePath, const QString &mode, bool readOnly);
    void closeConnection();
    void invalidateSchema() const
    {
        tablesLoaded = false;
        tables.clear();
        prepared.clear();
    }

    QSqlQuery run(const QString &sql, const QVariantList &params) const;
    QSqlQuery &preparedStatement(const QString &sql) const;
    TableInfo &table(const QString &anyCase) const;
    int column(const TableInfo &table, const QString &anyCase) const;
};

void Database::Impl::connect(const QString &absolutePath, const QString &mode, bool readOnly)
{
    path = absolutePath;
    connectionName = QStringLiteral("suite_database_") + QString::number(++connectionCounter);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (!db.isValid())
        throw DatabaseError(Kind::Sql, QStringLiteral("The SQLite driver of Qt Sql is not available."));
    // A URI with an explicit mode, so that SQLite never creates a file on
    // open, even if the file vanished after the caller's checks.
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=") +
                       mode);
    if (!db.open()) {
        const DatabaseError error = errorFrom(db.lastError());
        throw error;
    }
    const QVariant driverHandle = db.driver()->handle();
    sqlite3 *connection = nullptr;
    if (driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        connection = *static_cast<sqlite3 *const *>(driverHandle.constData());
    handle = connection;
    if (!Collation::registerOn(connection))
        throw DatabaseError(Kind::Sql, QStringLiteral("The text collation could not be installed."));
    // SQLite reads the file only when asked; this makes a file that is not a
    // database fail here, before any caller can write to it.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        throw errorFrom(probe.lastError());
    if (!readOnly && sqlite3_db_readonly(connection, "main") == 1)
        throw DatabaseError(Kind::ReadOnly,
                            QStringLiteral("The file '") + absolutePath + QStringLiteral("' is read-only."));
}

void Database::Impl::closeConnection()
{
    // Every query on the connection must be gone before it is removed.
    prepared.clear();
    tables.clear();
    tablesLoaded = false;
    if (db.isValid())
        db.close();
    db = QSqlDatabase();
    handle = nullptr;
    if (!connectionName.isEmpty())
        QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

QSqlQuery Database::Impl::run(const QString &sql, const QVariantList &params) const
{
    if (!db.isOpen())
        throw closedError();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw errorFrom(query.lastError());
    for (const QVariant &param : params)
        query.addBindValue(bindable(param));
    if (!query.exec())
        throw errorFrom(query.lastError());
    return query;
}

QSqlQuery &Database::Impl::preparedStatement(const QString &sql) const
{
    if (!db.isOpen())
        throw closedError();
    auto found = prepared.find(sql);
    if (found == prepared.end()) {
        QSqlQuery query(db);
        if (!query.prepare(sql))
            throw errorFrom(query.lastError());
        found = prepared.insert(sql, query);
    }
    return *found;
}

TableInfo &Database::Impl::table(const QString &anyCase) const
{
    if (!tablesLoaded) {
        tables.clear();
        QSqlQuery names = run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                              {});
        while (names.next()) {
            TableInfo info;
            info.name = names.value(0).toString();
            tables.insert(foldedName(info.name), info);
        }
        tablesLoaded = true;
    }
    const auto found = tables.find(foldedName(anyCase));
    if (found == tables.end())
        throw DatabaseError(Kind::TableNotFound,
                            QStringLiteral("Cannot find the input table or query '") + anyCase + QStringLiteral("'."));
    TableInfo &info = *found;
    if (!info.columnsLoaded) {
        QSqlQuery columns = run(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {info.name});
        while (columns.next()) {
            const QString name = columns.value(0).toString();
            const int index = int(info.fields.size());
            info.fields.append(name);
            info.affinities.append(affinityOf(columns.value(1).toString()));
            info.fieldIndex.insert(foldedName(name), index);
            if (foldedName(name) == QLatin1String("id"))
                info.idColumn = index;
        }
        info.columnsLoaded = true;
    }
    return info;
}

int Database::Impl::column(const TableInfo &table, const QString &anyCase) const
{
    const auto found = table.fieldIndex.constFind(foldedName(anyCase));
    if (found == table.fieldIndex.constEnd())
        throw DatabaseError(Kind::FieldNotFound, QStringLiteral("Item not found in this collection: '") + anyCase +
                                                     QStringLiteral("' in '") + table.name + QStringLiteral("'."));
    return *found;
}

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database &&) noexcept = default;
Database &Database::operator=(Database &&) noexcept = default;

Database Database::open(const QString &path, Mode mode)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw DatabaseError(Kind::FileNotFound, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
    // An empty file would open as an empty database and turn into one at the
    // first write; it is no document, so it is refused like any other file.
    if (!info.isFile() || info.size() == 0)
        throw DatabaseError(Kind::NotADatabase,
                            QStringLiteral("Unrecognized database format '") + path + QStringLiteral("'."));
    const bool readOnly = mode == Mode::ReadOnly;
    // The owner's write permission stands for the read-only attribute, which
    // holds for an administrator too.
    if (!readOnly && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable()))
        throw DatabaseError(Kind::ReadOnly, QStringLiteral("The file '") + path + QStringLiteral("' is read-only."));

    Database database;
    database.d = std::make_unique<Impl>();
    try {
        database.d->connect(info.absoluteFilePath(), readOnly ? QStringLiteral("ro") : QStringLiteral("rw"), readOnly);
    } catch (const DatabaseError &error) {
        database.d.reset();
        if (error.kind() == Kind::FileNotFound && QFileInfo::exists(path))
            throw DatabaseError(Kind::ReadOnly, error.description());
        throw;
    }
    return database;
}

Database Database::create(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        throw DatabaseError(Kind::FileNotFound, QStringLiteral("'' is not a valid path."), 3044);
    if (info.exists() || info.isSymLink())
        throw DatabaseError(Kind::AlreadyExists,
                            QStringLiteral("Database '") + path + QStringLiteral("' already exists."));
    if (!info.absoluteDir().exists())
        throw DatabaseError(Kind::FileNotFound, QStringLiteral("'") + path + QStringLiteral("' is not a valid path."),
                            3044);
    // Claiming the name with an exclusive create is what guarantees that an
    // existing file is never overwritten, whatever happens between the checks.
    QFile claim(info.absoluteFilePath());
    if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (claim.exists())
            throw DatabaseError(Kind::AlreadyExists,
                                QStringLiteral("Database '") + path + QStringLiteral("' already exists."));
        throw DatabaseError(Kind::ReadOnly,
                            QStringLiteral("Could not create '") + path + QStringLiteral("': ") + claim.errorString());
    }
    claim.close();

    Database database;
    database.d = std::make_unique<Impl>();
    try {
        database.d->connect(info.absoluteFilePath(), QStringLiteral("rw"), false);
    } catch (...) {
        database.d.reset();
        QFile::remove(info.absoluteFilePath());
        throw;
    }
    return database;
}

bool Database::isOpen() const
{
    return d && d->db.isOpen();
}

QString Database::path() const
{
    return d ? d->path : QString();
}

void Database::close()
{
    if (d)
        d->closeConnection();
}

QString Database::connectionName() const
{
    if (!isOpen())
        throw closedError();
    return d->connectionName;
}

QSqlDatabase Database::connection() const
{
    if (!isOpen())
        throw closedError();
    return d->db;
}

void Database::createTable(const TableDef &table)
{
    if (!isOpen())
        throw closedError();
    if (table.name.trimmed().isEmpty() || table.fields.isEmpty())
        throw DatabaseError(Kind::Sql, QStringLiteral("A table needs a name and at least one field."));
    QStringList columns;
    for (const FieldDef &field : table.fields) {
        if (field.name.trimmed().isEmpty())
            throw DatabaseError(Kind::Sql,
                                QStringLiteral("A field of '") + table.name + QStringLiteral("' has no name."));
        columns.append(quoteIdentifier(field.name) + QLatin1Char(' ') + columnDeclaration(field));
    }
    d->invalidateSchema();
    d->run(QStringLiteral("CREATE TABLE ") + quoteIdentifier(table.name) + QStringLiteral(" (") +
               columns.join(QStringLiteral(", ")) + QLatin1Char(')'),
           {});
}

bool Database::hasTable(const QString &name) const
{
    if (!isOpen())
        throw closedError();
    try {
        d->table(name);
        return true;
    } catch (const DatabaseError &error) {
        if (error.kind() == Kind::TableNotFound)
            return false;
        throw;
    }
}

QString Database::tableName(const QString &anyCase) const
{
    if (!isOpen())
        throw closedError();
    return d->table(anyCase).name;
}

QStringList Database::fieldNames(const QString &table) const
{
    if (!isOpen())
        throw closedError();
    return d->table(table).fields;
}

QString Database::fieldName(const QString &table, const QString &anyCase) const
{
    if (!isOpen())
        throw closedError();
    const TableInfo &info = d->table(table);
    return info.fields.at(d->column(info, anyCase));
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw closedError();
    // Any statement may change the schema; the lookups are rebuilt on demand.
    d->invalidateSchema();
    const QSqlQuery query = d->run(sql, params);
    return std::max(0, query.numRowsAffected());
}

Recordset Database::query(const QString &sql, const QVariantList &params) const
{
    if (!isOpen())
        throw closedError();
    if (!sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        d->invalidateSchema();
    // Selections go to SQLite directly: readers take every field of every
    // row, and Qt's per-value result buffering would double the time.
    sqlite3 *connection = d->handle;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare16_v2(connection, sql.utf16(), int(sql.size() * 2), &statement, nullptr) != SQLITE_OK)
        throw errorFrom(connection);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, &sqlite3_finalize);
    if (!statement)
        return Recordset(); // an empty statement selects nothing
    if (sqlite3_bind_parameter_count(statement) != params.size())
        throw DatabaseError(Kind::Sql, QStringLiteral("Parameter count mismatch: the statement has ") +
                                           QString::number(sqlite3_bind_parameter_count(statement)) +
                                           QStringLiteral(", the call gave ") + QString::number(params.size()) +
                                           QLatin1Char('.'));
    for (int i = 0; i < params.size(); ++i) {
        if (bindValue(statement, i + 1, params.at(i)) != SQLITE_OK)
            throw errorFrom(connection);
    }
    const int columns = sqlite3_column_count(statement);
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i)
        names.append(QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(statement, i))));
    QVector<QVariantList> rows;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant(qlonglong(sqlite3_column_int64(statement, i))));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(statement, i)));
                break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row.append(QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, i))));
                break;
            }
            case SQLITE_BLOB: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, i));
                row.append(QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, i))));
                break;
            }
            default:
                row.append(QVariant());
                break;
            }
        }
        rows.append(std::move(row));
    }
    if (step != SQLITE_DONE)
        throw errorFrom(connection);
    return Recordset(std::move(names), std::move(rows));
}

Recordset Database::openTable(const QString &table) const
{
    if (!isOpen())
        throw closedError();
    return query(QStringLiteral("SELECT * FROM ") + quoteIdentifier(d->table(table).name));
}

qint64 Database::addRow(const QString &table, const QVariantMap &values)
{
    if (!isOpen())
        throw closedError();
    const TableInfo &info = d->table(table);
    QStringList columns;
    QVariantList bound;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const int index = d->column(info, it.key());
        columns.append(quoteIdentifier(info.fields.at(index)));
        bound.append(convertForColumn(info.affinities.at(index), it.value()));
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(info.name);
    if (columns.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QSqlQuery &query = d->preparedStatement(sql);
    for (int i = 0; i < bound.size(); ++i)
        query.bindValue(i, bound.at(i));
    if (!query.exec())
        throw errorFrom(query.lastError());
    const qint64 rowid = query.lastInsertId().toLongLong();
    query.finish();
    return rowid;
}

void Database::updateRow(const QString &table, qint64 id, const QVariantMap &values)
{
    if (!isOpen())
        throw closedError();
    if (values.isEmpty())
        return;
    const TableInfo &info = d->table(table);
    QStringList assignments;
    QVariantList bound;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const int index = d->column(info, it.key());
        assignments.append(quoteIdentifier(info.fields.at(index)) + QStringLiteral(" = ?"));
        bound.append(convertForColumn(info.affinities.at(index), it.value()));
    }
    bound.append(id);
    const QString key = info.idColumn >= 0 ? quoteIdentifier(info.fields.at(info.idColumn)) : QStringLiteral("rowid");
    QSqlQuery &query = d->preparedStatement(QStringLiteral("UPDATE ") + quoteIdentifier(info.name) +
                                            QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
                                            QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"));
    for (int i = 0; i < bound.size(); ++i)
        query.bindValue(i, bound.at(i));
    if (!query.exec())
        throw errorFrom(query.lastError());
    const int changed = query.numRowsAffected();
    query.finish();
    if (changed == 0)
        throw DatabaseError(Kind::NoCurrentRecord, QStringLiteral("No current record."));
}

void Database::beginTransaction()
{
    if (!isOpen())
        throw closedError();
    if (!d->db.transaction())
        throw errorFrom(d->db.lastError());
}

void Database::commit()
{
    if (!isOpen())
        throw closedError();
    if (!d->db.commit())
        throw errorFrom(d->db.lastError());
}

void Database::rollback()
{
    if (!isOpen())
        throw closedError();
    if (!d->db.rollback())
        throw errorFrom(d->db.lastError());
}

void Database::compactInto(const QString &targetPath) const
{
    if (!isOpen())
        throw closedError();
    const QFileInfo target(targetPath);
    if (targetPath.isEmpty() || !target.absoluteDir().exists())
        throw DatabaseError(Kind::FileNotFound,
                            QStringLiteral("'") + targetPath + QStringLiteral("' is not a valid path."), 3044);
    if (target.exists() || target.isSymLink())
        throw DatabaseError(Kind::AlreadyExists,
                            QStringLiteral("Database '") + targetPath + QStringLiteral("' already exists."));
    // An absolute path: on a URI connection a name starting "file:" would be read as a URI.
    const QString absolute = target.absoluteFilePath();
    try {
        d->run(QStringLiteral("VACUUM INTO ?"), {absolute});
    } catch (...) {
        QFile::remove(absolute);
        throw;
    }
}

QVariant Database::toStored(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::Bool)
            return QVariant(QString::number(value.toBool() ? -1 : 0));
        return QVariant(value.toString());
    case FieldType::Single: {
        const double number = numberOf(value);
        if (std::abs(number) > double(std::numeric_limits<float>::max()))
            throw overflowError(value);
        return QVariant(double(float(number)));
    }
    case FieldType::Long:
    case FieldType::AutoIncrement: {
        qint64 whole = 0;
        if (isIntegral(value)) {
            bool ok = false;
            whole = value.toLongLong(&ok);
            if (!ok)
                throw overflowError(value);
        } else {
            // Halves go to the even neighbour, as the engine rounds.
            const double rounded = std::nearbyint(numberOf(value));
            if (std::abs(rounded) > 9.0e15)
                throw overflowError(value);
            whole = qint64(rounded);
        }
        if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
            throw overflowError(value);
        return QVariant(whole);
    }
    case FieldType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on"))
                return QVariant(qint64(-1));
            if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("off"))
                return QVariant(qint64(0));
        }
        return QVariant(qint64(numberOf(value) != 0 ? -1 : 0));
    }
    }
    return value;
}

float Database::toSingle(const QVariant &value)
{
    return float(value.toDouble());
}

} // namespace platform
