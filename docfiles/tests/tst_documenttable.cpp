#include "docfiles/DocumentTable.h"

#include <QTest>

#include <stdexcept>

using namespace docfiles;

class tst_documenttable : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocumentTable::instance().clear(); }
    void cleanup() { DocumentTable::instance().clear(); }

    void numbersRunFromOneAndAreNeverReused()
    {
        DocumentTable &table = DocumentTable::instance();
        QCOMPARE(table.DocumentCount(), 0);
        DocumentRecord &first = table.append();
        first.Title = QStringLiteral("first.que");
        QCOMPARE(first.Number, 1);
        QCOMPARE(first.Modified, false);
        QCOMPARE(first.CurrentRow, 0);
        // The same file opened twice is two documents.
        QCOMPARE(table.append().Number, 2);
        QCOMPARE(table.DocumentCount(), 2);
        // A record's reference survives the growth of the table.
        for (int i = 0; i < 1000; ++i)
            table.append();
        QCOMPARE(first.Title, QStringLiteral("first.que"));
        QCOMPARE(&table.record(1), &first);
        QCOMPARE(table.record(1002).Number, 1002);
    }

    void numbersOutsideTheTableAreRefused()
    {
        DocumentTable &table = DocumentTable::instance();
        table.append();
        QVERIFY(!table.contains(0));
        QVERIFY(table.contains(1));
        QVERIFY(!table.contains(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.record(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.record(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, std::as_const(table).record(-1));
    }

    void theCountGoesPast32767()
    {
        DocumentTable &table = DocumentTable::instance();
        for (int i = 0; i < 32767; ++i)
            table.append();
        const DocumentRecord &next = table.append();
        QCOMPARE(next.Number, 32768);
        QCOMPARE(table.DocumentCount(), 32768);
        QVERIFY(table.contains(32768));
    }
};

QTEST_GUILESS_MAIN(tst_documenttable)
#include "tst_documenttable.moc"
