// Reading a worksheet of an Excel workbook as a table: which sheet, field
// names, cell types, what counts as a row, and files that are no workbook.
// The workbooks in tests/data are written by tests/data/make_workbooks.py.
#include "platform/ExcelWorkbook.h"

#include "platform/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using platform::ExcelWorkbook;
using platform::Recordset;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(SUITE_TEST_DATA "/") + name;
}

bool isNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double;
}

} // namespace

class tst_excelworkbook : public QObject
{
    Q_OBJECT

private slots:
    void namedSheetWithItsCells();
    void firstSheetWithoutTheNamedOne();
    void emptySheetHasNoRows();
    void failures_data();
    void failures();
};

void tst_excelworkbook::namedSheetWithItsCells()
{
    Recordset rows = ExcelWorkbook::readTable(fixture(u"table.xls"_s), u"table1"_s);
    // The sheet "TABLE1" (not the first one); an unnamed header cell names
    // its field after the column; the formatted cell in column J is no field.
    QCOMPARE(rows.fieldNames(), (QStringList{u"Name"_s, u"Count"_s, u"Ratio"_s, u"F4"_s, u"Note"_s}));
    // The row holding formatting only is no record.
    QCOMPARE(rows.count(), 2);

    rows.moveFirst();
    QCOMPARE(rows.value(u"name"_s), QVariant(u"Caf\u00e9 one"_s));
    QVERIFY(isNumber(rows.value(u"Count"_s)));
    QCOMPARE(rows.value(u"Count"_s).toDouble(), 7.0);
    QVERIFY(isNumber(rows.value(u"Ratio"_s)));
    QCOMPARE(rows.value(u"Ratio"_s).toDouble(), 2.5);
    QCOMPARE(rows.value(u"F4"_s).toString(), u"under no name"_s);
    QCOMPARE(rows.value(u"Note"_s), QVariant(QDate(2024, 3, 1)));

    rows.moveNext();
    QCOMPARE(rows.value(u"Name"_s).toString(), u"two"_s);
    QCOMPARE(rows.value(u"Count"_s).toDouble(), -3.0);
    QCOMPARE(rows.value(u"Ratio"_s).toDouble(), 1e20);
    QVERIFY(rows.value(u"F4"_s).isNull());
    QVERIFY(rows.value(u"Note"_s).isNull());
    QVERIFY(!rows.value(u"Note"_s).isValid());
}

void tst_excelworkbook::firstSheetWithoutTheNamedOne()
{
    Recordset rows = ExcelWorkbook::readTable(fixture(u"first-sheet.xls"_s), u"table1"_s);
    QCOMPARE(rows.count(), 1);
    rows.moveFirst();
    QCOMPARE(rows.value(u"File"_s).toString(), u"first.que"_s);
}

void tst_excelworkbook::emptySheetHasNoRows()
{
    Recordset rows = ExcelWorkbook::readTable(fixture(u"empty-sheet.xls"_s), u"table1"_s);
    QCOMPARE(rows.count(), 0);
    QVERIFY(rows.eof());
}

void tst_excelworkbook::failures_data()
{
    QTest::addColumn<QByteArray>("content"); // what the file holds; "<missing>" / "<folder>"
    QTest::addColumn<int>("number");

    QFile good(fixture(u"table.xls"_s));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray workbook = good.readAll();

    QTest::newRow("missing") << QByteArray("<missing>") << 3024;
    QTest::newRow("folder") << QByteArray("<folder>") << 3274;
    QTest::newRow("empty file") << QByteArray() << 3274;
    QTest::newRow("text") << QByteArray("Position;Condition;File\r\n1;1;q1.que\r\n") << 3274;
    QTest::newRow("database") << QByteArray("<database>") << 3274;
    QTest::newRow("cut short") << workbook.left(workbook.size() / 2) << 3274;
    QTest::newRow("header only") << workbook.left(512) << 3274;
    QByteArray scrambled = workbook;
    for (qsizetype i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xFF);
    QTest::newRow("scrambled") << scrambled << 3274;
}

void tst_excelworkbook::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"study.xls"_s);
    if (content == "<folder>") {
        QVERIFY(QDir(dir.path()).mkdir(u"study.xls"_s));
    } else if (content == "<database>") {
        platform::Database::create(path).close();
    } else if (content != "<missing>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        ExcelWorkbook::readTable(path, u"table1"_s);
        QFAIL("no error");
    } catch (const DatabaseError &error) {
        QCOMPARE(error.number(), number);
        QVERIFY(!error.description().isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_excelworkbook)
#include "tst_excelworkbook.moc"
