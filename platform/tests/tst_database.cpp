#include "platform/Collation.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TableDef sampleTable()
{
    return TableDef{QStringLiteral("Table1"),
                    {
                        {QStringLiteral("ID"), FieldType::AutoIncrement, {}},
                        {QStringLiteral("Position"), FieldType::Single, 1},
                        {QStringLiteral("Condition"), FieldType::Text, QStringLiteral("1")},
                        {QStringLiteral("File"), FieldType::Text, QStringLiteral("it's \"none\"")},
                        {QStringLiteral("WriteData"), FieldType::Boolean, true},
                        {QStringLiteral("WriteText"), FieldType::Long, 2},
                        {QStringLiteral("QuestionWording"), FieldType::Memo, QStringLiteral("none")},
                    }};
}

// The value as SQLite holds it, read past the layer's own conversions.
QString storedType(Database &db, const QString &field)
{
    Recordset rs = db.query(QStringLiteral("SELECT typeof(") + field + QStringLiteral(") AS t FROM Table1"));
    return rs.value(QStringLiteral("t")).toString();
}

} // namespace

class tst_database : public QObject
{
    Q_OBJECT

private slots:
    void failedOpenCreatesAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty with missing: no file at all
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");

        QTest::newRow("missing file") << QByteArray() << false << false << int(DatabaseErrorKind::FileNotFound) << 3024;
        QTest::newRow("text file") << QByteArray("Subject,Condition\r\n1,2\r\n") << true << false
                                   << int(DatabaseErrorKind::NotADatabase) << 3343;
        QTest::newRow("large binary file")
            << QByteArray(8192, '\x5a') << true << false << int(DatabaseErrorKind::NotADatabase) << 3343;
        QTest::newRow("empty file") << QByteArray() << true << false << int(DatabaseErrorKind::NotADatabase) << 3343;
        QTest::newRow("read-only database")
            << QByteArray("db") << true << true << int(DatabaseErrorKind::ReadOnly) << 3051;
    }

    void failedOpenCreatesAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(bool, readOnlyFile);
        QFETCH(int, kind);
        QFETCH(int, number);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.que"));
        if (content == "db") {
            Database::create(path).createTable(sampleTable());
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (exists) {
            writeFile(path, content);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray hash = fileHash(path);

        try {
            Database::open(path);
            QFAIL("open succeeded");
        } catch (const DatabaseError &error) {
            QCOMPARE(int(error.kind()), kind);
            QCOMPARE(error.number(), number);
            QVERIFY(!error.description().isEmpty());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(fileHash(path), hash);

        if (readOnlyFile) {
            // Reading a read-only file is what it is there for.
            Database db = Database::open(path, Database::Mode::ReadOnly);
            QVERIFY(db.hasTable(QStringLiteral("table1")));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db.addRow(QStringLiteral("Table1")));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    void createNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.exp"));
        writeFile(path, "precious");
        try {
            Database::create(path);
            QFAIL("create succeeded");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), DatabaseErrorKind::AlreadyExists);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));

        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::create(dir.filePath(QStringLiteral("no/such/folder.exp"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no"))));
    }

    void namesAreFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        Database db = Database::create(dir.filePath(QStringLiteral("doc.que")));
        db.createTable(sampleTable());
        db.createTable({QStringLiteral("QuestionnaireInfo"),
                        {{QStringLiteral("ID"), FieldType::AutoIncrement, {}},
                         {QStringLiteral("Version"), FieldType::Single, 4.2}}});
        db.addRow(QStringLiteral("questionnaireinfo"));
        db.addRow(QStringLiteral("TABLE1"), {{QStringLiteral("condition"), QStringLiteral("2")}});

        QVERIFY(db.hasTable(QStringLiteral("[questionnaireinfo]")));
        QVERIFY(!db.hasTable(QStringLiteral("sqlite_sequence")));
        QVERIFY(!db.hasTable(QStringLiteral("ExperimentInfo")));
        QCOMPARE(db.tableName(QStringLiteral("table1")), QStringLiteral("Table1"));
        QCOMPARE(db.fieldName(QStringLiteral("table1"), QStringLiteral("writetext")), QStringLiteral("WriteText"));
        QCOMPARE(db.fieldNames(QStringLiteral("TABLE1")).first(), QStringLiteral("ID"));

        Recordset info = db.query(QStringLiteral("select * from [QUESTIONNAIREINFO]"));
        QCOMPARE(info.count(), 1);
        QCOMPARE(Database::toSingle(info.value(QStringLiteral("version"))), 4.2f);
        QCOMPARE(info.value(QStringLiteral("[Version]")), info.value(1));

        Recordset rows = db.openTable(QStringLiteral("[table1]"));
        QCOMPARE(rows.value(QStringLiteral("CONDITION")).toString(), QStringLiteral("2"));
        QCOMPARE(rows.fieldNames(), db.fieldNames(QStringLiteral("Table1")));

        const auto kindOf = [](auto &&call) {
            try {
                call();
            } catch (const DatabaseError &error) {
                return error.number();
            }
            return 0;
        };
        QCOMPARE(kindOf([&] { db.openTable(QStringLiteral("Table2")); }), 3078);
        QCOMPARE(kindOf([&] { db.query(QStringLiteral("select * from Table2")); }), 3078);
        QCOMPARE(kindOf([&] { db.fieldName(QStringLiteral("Table1"), QStringLiteral("Nothing")); }), 3265);
        QCOMPARE(kindOf([&] { rows.value(QStringLiteral("Nothing")); }), 3265);
        QCOMPARE(kindOf([&] { db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Nothing"), 1}}); }), 3265);
    }

    void valuesAreBoundNeverPasted()
    {
        QTemporaryDir dir;
        Database db = Database::create(dir.filePath(QStringLiteral("doc.exp")));
        db.createTable(sampleTable());
        const QString hostile = QStringLiteral("a' OR '1'='1'; DROP TABLE Table1; -- \"q\"");
        db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Condition"), hostile}});
        db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Condition"), QStringLiteral("b")}});

        Recordset rs = db.query(QStringLiteral("Select * from table1 where Condition = ?"), {hostile});
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.value(QStringLiteral("Condition")).toString(), hostile);
        QCOMPARE(db.query(QStringLiteral("select * from table1 where condition = ?"), {QStringLiteral("a")}).count(),
                 0);
        QVERIFY(db.hasTable(QStringLiteral("Table1")));

        // The default with quotes, written into the schema as a literal.
        QCOMPARE(rs.value(QStringLiteral("File")).toString(), QStringLiteral("it's \"none\""));
    }

    void singleAndBooleanAreStoredAsTheSystemHoldsThem()
    {
        QTemporaryDir dir;
        Database db = Database::create(dir.filePath(QStringLiteral("doc.que")));
        db.createTable(sampleTable());
        const qint64 id = db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Position"), 4.2},
                                                               {QStringLiteral("WriteData"), false},
                                                               {QStringLiteral("WriteText"), 2.5}});
        QCOMPARE(id, 1);
        Recordset rs = db.openTable(QStringLiteral("Table1"));
        QCOMPARE(rs.value(QStringLiteral("Position")).toDouble(), 4.19999980926513671875);
        QCOMPARE(Database::toSingle(rs.value(QStringLiteral("Position"))), 4.2f);
        QCOMPARE(rs.value(QStringLiteral("WriteData")).toInt(), 0);
        QCOMPARE(rs.value(QStringLiteral("WriteText")).toInt(), 2); // halves to even
        QCOMPARE(storedType(db, QStringLiteral("Position")), QStringLiteral("real"));
        QCOMPARE(storedType(db, QStringLiteral("WriteText")), QStringLiteral("integer"));

        db.updateRow(QStringLiteral("table1"), id,
                     {{QStringLiteral("writedata"), true}, {QStringLiteral("Position"), QStringLiteral("1.5")}});
        rs = db.openTable(QStringLiteral("Table1"));
        QCOMPARE(rs.value(QStringLiteral("WriteData")).toInt(), -1);
        QCOMPARE(rs.value(QStringLiteral("Position")).toDouble(), 1.5);
        // A bool bound into a statement is the system's true as well.
        QCOMPARE(db.query(QStringLiteral("select * from Table1 where WriteData = ?"), {true}).count(), 1);

        // The defaults of a new row: Boolean true is -1, Single 1 is a real.
        db.addRow(QStringLiteral("Table1"));
        rs = db.query(QStringLiteral("select * from Table1 where ID = ?"), {2});
        QCOMPARE(rs.value(QStringLiteral("WriteData")).toInt(), -1);
        QCOMPARE(rs.value(QStringLiteral("Position")).typeId(), QMetaType::Double);

        const auto kindOf = [&](const QVariantMap &values) {
            try {
                db.addRow(QStringLiteral("Table1"), values);
            } catch (const DatabaseError &error) {
                return error.kind();
            }
            return DatabaseErrorKind::Sql;
        };
        QCOMPARE(kindOf({{QStringLiteral("Position"), QStringLiteral("abc")}}), DatabaseErrorKind::TypeConversion);
        QCOMPARE(kindOf({{QStringLiteral("WriteText"), qint64(3000000000)}}), DatabaseErrorKind::Overflow);
        QCOMPARE(kindOf({{QStringLiteral("Position"), 1e300}}), DatabaseErrorKind::Overflow);
        QCOMPARE(db.openTable(QStringLiteral("Table1")).count(), 2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.updateRow(QStringLiteral("Table1"), 99, {{QStringLiteral("File"), 1}}));
    }

    void recordsetMovesLikeTheEngine()
    {
        Recordset empty(QStringList{QStringLiteral("A")}, {});
        QVERIFY(empty.eof());
        QCOMPARE(empty.count(), 0);
        empty.moveFirst();
        QVERIFY(empty.eof());

        Recordset rs(QStringList{QStringLiteral("Name"), QStringLiteral("Value")},
                     {{QStringLiteral("a"), 1}, {QStringLiteral("b"), QVariant()}});
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.value(QStringLiteral("name")).toString(), QStringLiteral("a"));
        rs.moveNext();
        QVERIFY(rs.value(QStringLiteral("VALUE")).isNull());
        rs.moveNext();
        QVERIFY(rs.eof());
        try {
            rs.value(QStringLiteral("Name"));
            QFAIL("read past the end");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.kind(), DatabaseErrorKind::NoCurrentRecord);
            QCOMPARE(error.number(), 3021);
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rs.moveNext());
        rs.moveLast();
        QCOMPARE(rs.value(0).toString(), QStringLiteral("b"));
    }

    void textComparesAsTheDocumentsLocale()
    {
        QTemporaryDir dir;
        Database db = Database::create(dir.filePath(QStringLiteral("doc.exp")));
        db.createTable(sampleTable());
        const QStringList stored{QStringLiteral("b"), QStringLiteral("A"),  QStringLiteral("\u00e9"),
                                 QStringLiteral("e"), QStringLiteral("f"),  QStringLiteral("10"),
                                 QStringLiteral("2"), QStringLiteral("_x"), QStringLiteral(" A ")};
        for (const QString &text : stored)
            db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Condition"), text}});

        QStringList order;
        Recordset rs = db.query(QStringLiteral("select * from [table1] order by [condition], [position]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order.append(rs.value(QStringLiteral("Condition")).toString());
        QCOMPARE(order, (QStringList{QStringLiteral(" A "), QStringLiteral("_x"), QStringLiteral("10"),
                                     QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("e"),
                                     QStringLiteral("\u00e9"), QStringLiteral("f")}));

        QCOMPARE(db.query(QStringLiteral("select * from table1 where Condition = ?"), {QStringLiteral("a")}).count(),
                 1);
        QCOMPARE(db.query(QStringLiteral("select * from table1 where Condition = ?"), {QStringLiteral("E")}).count(),
                 1);
        // The runner's selection of one condition, with the Jet functions.
        rs = db.query(
            QStringLiteral("Select * from table1 where trim(lcase(Condition)) = ? order by condition, position"),
            {QStringLiteral("a")});
        QCOMPARE(rs.count(), 2);
        rs = db.query(QStringLiteral("select ucase(?) as u, lcase(?) as l, lcase(null) as n"),
                      {QStringLiteral("\u00e9a"), QStringLiteral("\u00c9A")});
        QCOMPARE(rs.value(QStringLiteral("u")).toString(), QStringLiteral("\u00c9A"));
        QCOMPARE(rs.value(QStringLiteral("l")).toString(), QStringLiteral("\u00e9a"));
        QVERIFY(rs.value(QStringLiteral("n")).isNull());

        QVERIFY(Collation::compare(u"Face1.JPG", u"face1.jpg") == 0);
        QVERIFY(Collation::compare(u"q1.que", u"Q2.que") < 0);
        QVERIFY(Collation::compare(u"\u0152uvre", u"\u0153UVRE") == 0);
    }

    void compactionWritesANewFileThatHoldsTheRows()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("new.mdb"));
        {
            Database db = Database::create(dir.filePath(QStringLiteral("old.mdb")));
            db.createTable(sampleTable());
            db.beginTransaction();
            for (int i = 0; i < 50; ++i)
                db.addRow(QStringLiteral("Table1"), {{QStringLiteral("Position"), i}});
            db.commit();
            db.execute(QStringLiteral("delete from Table1 where Position >= ?"), {10});
            Database::open(db.path(), Database::Mode::ReadOnly).compactInto(target);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db.compactInto(target));
        }
        Database copy = Database::open(target);
        Recordset rs = copy.query(QStringLiteral("select * from table1 order by position"));
        QCOMPARE(rs.count(), 10);
        QCOMPARE(rs.value(QStringLiteral("File")).toString(), QStringLiteral("it's \"none\""));
        // The copy keeps the collation of its text columns.
        copy.addRow(QStringLiteral("Table1"), {{QStringLiteral("Condition"), QStringLiteral("X")}});
        QCOMPARE(copy.query(QStringLiteral("select * from table1 where condition = 'x'")).count(), 1);
    }

    void pathsWithUriCharactersAreFilesNotUris()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Study 1 #2 ?mode=ro %41 \u00e9t\u00e9.exp"));
        Database::create(path).createTable(sampleTable());
        QVERIFY(QFile::exists(path));
        Database db = Database::open(path);
        db.addRow(QStringLiteral("Table1"));
        QCOMPARE(db.openTable(QStringLiteral("Table1")).count(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }

    void closedDatabaseRefusesWork()
    {
        QTemporaryDir dir;
        Database db = Database::create(dir.filePath(QStringLiteral("doc.exp")));
        db.createTable(sampleTable());
        Database moved = std::move(db);
        QVERIFY(moved.isOpen());
        moved.close();
        QVERIFY(!moved.isOpen());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, moved.openTable(QStringLiteral("Table1")));
        // A second open of the same file after the first closed works.
        QVERIFY(Database::open(dir.filePath(QStringLiteral("doc.exp"))).hasTable(QStringLiteral("table1")));
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
