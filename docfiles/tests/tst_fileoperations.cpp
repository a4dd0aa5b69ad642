#include "docfiles/DocumentSchema.h"
#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace docfiles;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseErrorKind;
using platform::Recordset;

namespace {

struct Column
{
    QString name;
    QString type;
    QString defaultValue; // as SQLite keeps it in the schema
};

const QString text = QStringLiteral("TEXT");
const QString none = QStringLiteral("'none'");

QList<Column> experimentColumns()
{
    return {{QStringLiteral("ID"), QStringLiteral("INTEGER"), {}},
            {QStringLiteral("Position"), QStringLiteral("REAL"), QStringLiteral("1.0")},
            {QStringLiteral("Condition"), text, QStringLiteral("'1'")},
            {QStringLiteral("File"), text, none},
            {QStringLiteral("BackImage"), text, none},
            {QStringLiteral("BackSound"), text, none},
            {QStringLiteral("BackVideo"), text, none},
            {QStringLiteral("Parameters"), text, none},
            {QStringLiteral("WGR"), text, none},
            {QStringLiteral("BGR"), text, none}};
}

QList<Column> questionnaireColumns()
{
    QList<Column> columns{{QStringLiteral("ID"), QStringLiteral("INTEGER"), {}},
                          {QStringLiteral("QuestionNumber"), QStringLiteral("REAL"), QStringLiteral("1.0")},
                          {QStringLiteral("VariableName"), text, none},
                          {QStringLiteral("QuestionType"), text, QStringLiteral("'SelectType'")},
                          {QStringLiteral("QuestionWording"), text, none}};
    for (const char *name :
         {"FileName", "BackImage", "BackSound", "BackVideo", "BackDoc", "Parameters", "WGR", "BGR", "OmitConditions"})
        columns.append({QLatin1String(name), text, none});
    columns.append({QStringLiteral("WriteData"), QStringLiteral("INTEGER"), QStringLiteral("-1")});
    columns.append({QStringLiteral("WriteRT"), QStringLiteral("INTEGER"), QStringLiteral("0")});
    columns.append({QStringLiteral("WriteText"), QStringLiteral("INTEGER"), QStringLiteral("2")});
    for (int k = 1; k <= 12; ++k)
        columns.append({QStringLiteral("PointLabel%1").arg(k), text, QStringLiteral("'%1'").arg(k)});
    for (int k = 1; k <= 12; ++k)
        columns.append({QStringLiteral("TextLabel%1").arg(k), text, none});
    for (int k = 1; k <= 12; ++k)
        columns.append({QStringLiteral("Skip%1").arg(k), text, none});
    columns.append({QStringLiteral("GoBack"), QStringLiteral("INTEGER"), QStringLiteral("0")});
    return columns;
}

QList<Column> infoColumns()
{
    return {{QStringLiteral("ID"), QStringLiteral("INTEGER"), {}},
            {QStringLiteral("Name"), text, QStringLiteral("'Untitled Experiment'")},
            {QStringLiteral("Comments"), text, QStringLiteral("'Insert Comments Here'")},
            {QStringLiteral("Version"), QStringLiteral("REAL"), QStringLiteral("4.1999998092651367")}};
}

// A plain Qt Sql connection without the layer's lookups, collation or
// conversions: what any SQLite client sees in the file.
class RawFile
{
public:
    explicit RawFile(const QString &path) : m_name(QStringLiteral("raw_") + QString::number(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~RawFile() { QSqlDatabase::removeDatabase(m_name); }

    bool isOpen() const { return m_open; }

    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> result;
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (!query.exec(sql))
            return result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

void compareColumns(const RawFile &file, const QString &table, const QList<Column> &expected)
{
    const QList<QVariantList> info = file.rows(QStringLiteral("PRAGMA table_info('") + table + QStringLiteral("')"));
    QCOMPARE(info.size(), expected.size());
    const QString sql =
        file.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '") + table + QStringLiteral("'"))
            .first()
            .first()
            .toString();
    for (int i = 0; i < info.size(); ++i) {
        QCOMPARE(info[i][1].toString(), expected[i].name);
        QCOMPARE(info[i][2].toString(), expected[i].type);
        QCOMPARE(info[i][4].toString(), expected[i].defaultValue);
        // Text is compared as the documents' locale does.
        if (expected[i].type == text)
            QVERIFY2(
                sql.contains(QLatin1Char('"') + expected[i].name + QStringLiteral("\" TEXT COLLATE WIN1252NOCASE")),
                qPrintable(expected[i].name));
    }
    QCOMPARE(info[0][5].toInt(), 1); // ID numbers the rows
    QVERIFY(sql.contains(QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT")));
}

// The rows of one selection as the sqlite3 command-line client gives them,
// which knows nothing of the layer's collation, lookups or conversions.
QJsonArray clientRows(const QString &client, const QString &path, const QString &sql)
{
    QProcess process;
    process.start(client, {QStringLiteral("-json"), QStringLiteral("-readonly"), path, sql});
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("sqlite3: %s", process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

} // namespace

class tst_fileoperations : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A document created through the editor's path: a record whose working path is fresh.
    int newRecord(const QString &fileName, DocumentKind kind)
    {
        DocumentRecord &record = DocumentTable::instance().append();
        record.WorkingPath = m_dir.filePath(fileName);
        record.Kind = kind;
        return record.Number;
    }

private slots:
    void cleanup() { DocumentTable::instance().clear(); }

    void createdFilesHoldTheLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("addRow");
        QTest::addColumn<int>("rows");
        for (const auto &[name, kind] : {std::pair{"experiment", DocumentKind::Experiment},
                                         std::pair{"questionnaire", DocumentKind::Questionnaire}}) {
            QTest::addRow("%s addRow 1", name) << int(kind) << 1 << 1;
            QTest::addRow("%s addRow 0", name) << int(kind) << 0 << 0;
            QTest::addRow("%s addRow -1", name) << int(kind) << -1 << 0;
            QTest::addRow("%s addRow 2", name) << int(kind) << 2 << 0;
        }
    }

    void createdFilesHoldTheLayout()
    {
        QFETCH(int, kind);
        QFETCH(int, addRow);
        QFETCH(int, rows);
        const bool experiment = DocumentKind(kind) == DocumentKind::Experiment;
        const QString fileName = QStringLiteral("layout%1%2")
                                     .arg(addRow + 1)
                                     .arg(experiment ? QStringLiteral(".exp") : QStringLiteral(".que"));
        const int number = newRecord(fileName, DocumentKind(kind));
        if (experiment)
            FileOperations::CreateExperimentFile(number, addRow);
        else
            FileOperations::CreateQuestionnaireFile(number, addRow);

        const DocumentRecord &record = DocumentTable::instance().record(number);
        QVERIFY(record.WorkingDatabase);
        QVERIFY(!record.WorkingDatabase->isOpen());

        RawFile file(record.WorkingPath);
        QVERIFY(file.isOpen());
        const QString infoTable = experiment ? QStringLiteral("ExperimentInfo") : QStringLiteral("QuestionnaireInfo");
        QCOMPARE(file.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite%' ORDER BY name")),
                 (QList<QVariantList>{{infoTable}, {QStringLiteral("Table1")}}));
        QCOMPARE(file.rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")).first().first(),
                 QVariant(0));
        compareColumns(file, QStringLiteral("Table1"), experiment ? experimentColumns() : questionnaireColumns());
        if (QTest::currentTestFailed())
            return;
        compareColumns(file, infoTable, infoColumns());
        if (QTest::currentTestFailed())
            return;

        const QList<QVariantList> info =
            file.rows(QStringLiteral("SELECT ID, Name, Comments, Version, typeof(Version) FROM ") + infoTable);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info[0][0].toInt(), 1);
        QCOMPARE(info[0][1].toString(), QStringLiteral("Untitled Experiment"));
        QCOMPARE(info[0][2].toString(), QStringLiteral("Insert Comments Here"));
        QCOMPARE(float(info[0][3].toDouble()), 4.2f);
        QCOMPARE(info[0][3].toDouble(), 4.19999980926513671875);
        QCOMPARE(info[0][4].toString(), QStringLiteral("real"));

        const QList<QVariantList> table = file.rows(QStringLiteral("SELECT * FROM Table1"));
        QCOMPARE(table.size(), rows);
        if (rows == 0)
            return;
        const QVariantList &row = table.first();
        QCOMPARE(row[0].toInt(), 1);
        QCOMPARE(row[1].toDouble(), 1.0);
        if (experiment) {
            QCOMPARE(row.size(), 10);
            QCOMPARE(row[2].toString(), QStringLiteral("1"));
            for (int i = 3; i < 10; ++i)
                QCOMPARE(row[i].toString(), QStringLiteral("none"));
            return;
        }
        QCOMPARE(row.size(), 54);
        QCOMPARE(row[2].toString(), QStringLiteral("none"));
        QCOMPARE(row[3].toString(), QStringLiteral("SelectType"));
        for (int i = 4; i <= 13; ++i)
            QCOMPARE(row[i].toString(), QStringLiteral("none"));
        QCOMPARE(row[14], QVariant(qlonglong(-1))); // WriteData
        QCOMPARE(row[15], QVariant(qlonglong(0)));  // WriteRT
        QCOMPARE(row[16], QVariant(qlonglong(2)));  // WriteText
        for (int k = 1; k <= 12; ++k)
            QCOMPARE(row[16 + k].toString(), QString::number(k));
        QCOMPARE(row[28].toString(), QStringLiteral("12"));
        for (int i = 29; i <= 52; ++i)
            QCOMPARE(row[i].toString(), QStringLiteral("none"));
        QCOMPARE(row[53], QVariant(qlonglong(0))); // GoBack
    }

    void theSqliteClientShowsTheLayout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("experiment") << int(DocumentKind::Experiment);
        QTest::newRow("questionnaire") << int(DocumentKind::Questionnaire);
    }

    void theSqliteClientShowsTheLayout()
    {
        QFETCH(int, kind);
        const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (client.isEmpty())
            QSKIP("the sqlite3 command-line client is not installed");
        const bool experiment = DocumentKind(kind) == DocumentKind::Experiment;
        const QString path = m_dir.filePath(experiment ? QStringLiteral("client.exp") : QStringLiteral("client.que"));
        FileOperations::CreateDocumentFile(path, DocumentKind(kind), 1);
        const QString infoTable = DocumentSchema::infoTableName(DocumentKind(kind));

        // Every column of both tables, in order, with its declared type and default.
        const QJsonArray columns = clientRows(
            client, path,
            QStringLiteral("SELECT m.name AS tbl, p.name, p.type, p.dflt_value FROM sqlite_schema m, "
                           "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' "
                           "ORDER BY m.name, p.cid"));
        QList<std::pair<QString, Column>> expected;
        for (const Column &column : infoColumns())
            expected.append({infoTable, column});
        for (const Column &column : experiment ? experimentColumns() : questionnaireColumns())
            expected.append({QStringLiteral("Table1"), column});
        QCOMPARE(columns.size(), expected.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QJsonObject row = columns.at(i).toObject();
            const QString where = QStringLiteral("column %1").arg(i);
            QCOMPARE(row.value(QLatin1String("tbl")).toString() + u'.' + row.value(QLatin1String("name")).toString(),
                     expected[i].first + u'.' + expected[i].second.name);
            QVERIFY2(row.value(QLatin1String("type")).toString() == expected[i].second.type, qPrintable(where));
            QVERIFY2(row.value(QLatin1String("dflt_value")).toString() == expected[i].second.defaultValue,
                     qPrintable(where));
        }

        const QJsonArray info = clientRows(client, path, QStringLiteral("SELECT * FROM ") + infoTable);
        QCOMPARE(info.size(), 1);
        const QJsonObject infoRow = info.first().toObject();
        QCOMPARE(infoRow.value(QLatin1String("ID")).toInt(), 1);
        QCOMPARE(infoRow.value(QLatin1String("Name")).toString(), QStringLiteral("Untitled Experiment"));
        QCOMPARE(infoRow.value(QLatin1String("Comments")).toString(), QStringLiteral("Insert Comments Here"));
        QCOMPARE(float(infoRow.value(QLatin1String("Version")).toDouble()), 4.2f);

        const QJsonArray rows = clientRows(client, path, QStringLiteral("SELECT * FROM Table1"));
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.size(), experiment ? 10 : 54);
        if (experiment)
            QCOMPARE(row.value(QLatin1String("Condition")).toString(), QStringLiteral("1"));
        else
            QCOMPARE(row.value(QLatin1String("PointLabel12")).toString(), QStringLiteral("12"));
    }

    void readersFindNamesInAnyCase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("as readers write them")
            << QStringLiteral("[questionnaireinfo]") << QStringLiteral("questionnumber");
        QTest::newRow("as stored") << QStringLiteral("[QuestionnaireInfo]") << QStringLiteral("QuestionNumber");
        QTest::newRow("upper case") << QStringLiteral("[QUESTIONNAIREINFO]") << QStringLiteral("QUESTIONNUMBER");
        QTest::newRow("unbracketed") << QStringLiteral("questionnaireInfo") << QStringLiteral("questionNumber");
    }

    void readersFindNamesInAnyCase()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        const QString path = m_dir.filePath(QStringLiteral("names.que"));
        if (!QFile::exists(path))
            FileOperations::CreateDocumentFile(path, DocumentKind::Questionnaire, 1);
        const Database db = Database::open(path, Database::Mode::ReadOnly);

        Recordset info = db.query(QStringLiteral("select * from ") + table);
        QCOMPARE(info.count(), 1);
        QCOMPARE(Database::toSingle(info.value(QStringLiteral("version"))), DocumentSchema::Version);
        QCOMPARE(db.tableName(table), QStringLiteral("QuestionnaireInfo"));

        Recordset items = db.query(QStringLiteral("Select * from Table1 order by ") + field);
        QCOMPARE(items.value(field).toDouble(), 1.0);
        QCOMPARE(db.fieldName(QStringLiteral("table1"), field), QStringLiteral("QuestionNumber"));
        for (const char *name : {"pointlabel1", "skip1", "textlabel1", "backsound", "Backimage", "Backvideo",
                                 "omitconditions", "Filename", "pointlabel12"})
            QVERIFY2(items.hasField(QLatin1String(name)), name);
        QCOMPARE(items.value(QStringLiteral("pointlabel12")).toString(), QStringLiteral("12"));
    }

    void readersSelectionsGiveTheirRowsInOrder()
    {
        const QString exp = m_dir.filePath(QStringLiteral("select.exp"));
        FileOperations::CreateDocumentFile(exp, DocumentKind::Experiment, 0);
        {
            Database db = Database::open(exp);
            const struct
            {
                double position;
                const char *condition;
                const char *file;
            } rows[] = {{2, "1", "b.que"},   {1, "1", "Intro.jpg"}, {1.5, "A", "a.que"},
                        {1, " a ", "c.que"}, {3, "2", "b.que"},     {0.5, "a", "Z.jpg"}};
            for (const auto &row : rows)
                db.addRow(QStringLiteral("table1"), {{QStringLiteral("position"), row.position},
                                                     {QStringLiteral("condition"), QLatin1String(row.condition)},
                                                     {QStringLiteral("file"), QLatin1String(row.file)}});
        }
        const Database db = Database::open(exp, Database::Mode::ReadOnly);
        const auto files = [](Recordset rs) {
            QStringList list;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                list.append(rs.value(QStringLiteral("File")).toString());
            return list;
        };
        // The editor's grid.
        QCOMPARE(files(db.query(QStringLiteral("select * from [table1] order by [condition], [position]"))),
                 (QStringList{QStringLiteral("c.que"), QStringLiteral("Intro.jpg"), QStringLiteral("b.que"),
                              QStringLiteral("b.que"), QStringLiteral("Z.jpg"), QStringLiteral("a.que")}));
        // The runner's rows of one condition, the condition bound.
        QCOMPARE(files(db.query(QStringLiteral("Select * from table1 where trim(lcase(Condition)) = ? order by "
                                               "condition, position"),
                                {QStringLiteral("a")})),
                 (QStringList{QStringLiteral("c.que"), QStringLiteral("Z.jpg"), QStringLiteral("a.que")}));
        QCOMPARE(db.query(QStringLiteral("Select * from table1 where trim(lcase(Condition)) = ? order by condition, "
                                         "position"),
                          {QStringLiteral("x' or '1'='1")})
                     .count(),
                 0);
        // The runner's questionnaire list: file names without regard to case.
        QCOMPARE(files(db.query(QStringLiteral("Select * from table1 order by file"))),
                 (QStringList{QStringLiteral("a.que"), QStringLiteral("b.que"), QStringLiteral("b.que"),
                              QStringLiteral("c.que"), QStringLiteral("Intro.jpg"), QStringLiteral("Z.jpg")}));
        QCOMPARE(db.query(QStringLiteral("select * from [experimentinfo]")).count(), 1);

        const QString que = m_dir.filePath(QStringLiteral("select.que"));
        FileOperations::CreateDocumentFile(que, DocumentKind::Questionnaire, 0);
        {
            Database q = Database::open(que);
            for (double number : {3.0, 1.0, 2.5, 2.0})
                q.addRow(QStringLiteral("Table1"),
                         {{QStringLiteral("QuestionNumber"), number},
                          {QStringLiteral("VariableName"), QStringLiteral("v%1").arg(number)}});
        }
        const Database q = Database::open(que, Database::Mode::ReadOnly);
        for (const QString &sql : {QStringLiteral("Select * from Table1 order by questionnumber"),
                                   QStringLiteral("select * from [table1] order by [questionnumber]")}) {
            Recordset rs = q.query(sql);
            QStringList names;
            for (; !rs.eof(); rs.moveNext())
                names.append(rs.value(QStringLiteral("variablename")).toString());
            QCOMPARE(names, (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v2.5"),
                                         QStringLiteral("v3")}));
        }
    }

    void anExistingFileIsNeverOverwritten()
    {
        const QString path = m_dir.filePath(QStringLiteral("existing.que"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the researcher's file");
        }
        const int number = newRecord(QStringLiteral("existing.que"), DocumentKind::Questionnaire);
        try {
            FileOperations::CreateQuestionnaireFile(number, 1);
            QFAIL("creation succeeded");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), DatabaseErrorKind::AlreadyExists);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the researcher's file"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, FileOperations::CreateDocumentFile(path, DocumentKind::Experiment, 1));
    }

    void failuresReachTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, FileOperations::CreateExperimentFile(7, 1));
        const int number = newRecord(QStringLiteral("missing/folder.exp"), DocumentKind::Experiment);
        try {
            FileOperations::CreateExperimentFile(number, 1);
            QFAIL("creation succeeded");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), DatabaseErrorKind::FileNotFound);
        }
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(tst_fileoperations)
#include "tst_fileoperations.moc"
