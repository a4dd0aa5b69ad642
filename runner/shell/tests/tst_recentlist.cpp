#include "platform/TextCodec.h"
#include "runner/shell/RecentList.h"
#include "support/ShellTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::shell;

using shelltest::L;

class TestRecentList : public QObject
{
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void readKeepsTenLines();
    void missingFileReadsNothing();
};

void TestRecentList::write_data()
{
    QTest::addColumn<QStringList>("before"); // empty: no file
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first run") << QStringList() << QStringLiteral("A") << L({"A", "", "", "", "", ""});
    QTest::newRow("second run") << L({"A", "", "", "", "", ""}) << QStringLiteral("B") << L({"B", "A", "", "", "", ""});
    QTest::newRow("no duplicate") << L({"B", "A", "", "", "", ""}) << QStringLiteral("A") << L({"A", "B", "", "", ""});
    QTest::newRow("letter case counts") << L({"C:\\Exp\\a.exp"}) << QStringLiteral("c:\\exp\\a.exp")
                                        << L({"c:\\exp\\a.exp", "C:\\Exp\\a.exp", "", "", "", ""});
    QTest::newRow("hand-written eight lines")
        << L({"1", "2", "3", "4", "5", "6", "7", "8"}) << QStringLiteral("X") << L({"X", "1", "2", "3", "4", "5"});
}

void TestRecentList::write()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lastexp.ini"));
    if (!before.isEmpty())
        QVERIFY(platform::TextCodec::writeLines(file, before));
    QVERIFY(RecentList::write(file, chosen));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), (after.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

void TestRecentList::readKeepsTenLines()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lastexp.ini"));
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QString::number(i);
    QVERIFY(platform::TextCodec::writeLines(file, lines));
    QCOMPARE(RecentList::read(file), lines.mid(0, 10));
}

void TestRecentList::missingFileReadsNothing()
{
    QTemporaryDir dir;
    QVERIFY(RecentList::read(dir.filePath(QStringLiteral("none.ini"))).isEmpty());
    // An unwritable place leaves the run going: the write reports failure, nothing throws.
    QVERIFY(!RecentList::write(dir.filePath(QStringLiteral("missing/folder/lastexp.ini")), QStringLiteral("A")));
}

QTEST_GUILESS_MAIN(TestRecentList)
#include "tst_recentlist.moc"
