// The web-tracking log and the toolbar buttons of "browser.txt".

#include "runner/items/web/BrowserButtons.h"
#include "runner/items/web/TrackingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTrackingLog : public QObject
{
    Q_OBJECT

private slots:
    void browserLines_data();
    void browserLines();
    void browserFile();
    void logPath_data();
    void logPath();
    void headerAndRows();
    void emptyFirstLineKeepsRows();
    void refusedLog();
};

void TestTrackingLog::browserLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("two words on one line")
        << QStringList{u"back and forward = true"_s} << QStringList{u"Back"_s, u"Forward"_s};
    QTest::newRow("capital letter") << QStringList{u"Back true"_s} << QStringList{};
    QTest::newRow("no true") << QStringList{u"home"_s, u"refresh false"_s} << QStringList{};
    QTest::newRow("TRUE in capitals") << QStringList{u"stop TRUE"_s} << QStringList{};
    QTest::newRow("toolbar order") << QStringList{u"search:true"_s, u"stop=true"_s, u"home true refresh"_s}
                                   << QStringList{u"Stop"_s, u"Refresh"_s, u"Home"_s, u"Search"_s};
}

void TestTrackingLog::browserLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, buttons);
    QCOMPARE(BrowserButtons::fromLines(lines), buttons);
}

void TestTrackingLog::browserFile()
{
    QTemporaryDir folder;
    QCOMPARE(BrowserButtons::fromFolder(folder.path()), QStringList());
    QFile file(QDir(folder.path()).filePath(u"browser.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("back=true\r\nhome=true\r\n");
    file.close();
    QCOMPARE(BrowserButtons::fromFolder(folder.path()), (QStringList{u"Back"_s, u"Home"_s}));
}

void TestTrackingLog::logPath_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("machine code") << u"A1 "_s << u"site A1.txt"_s;
    QTest::newRow("no machine code") << u"   "_s << u"site.txt"_s;
}

void TestTrackingLog::logPath()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(TrackingLog::path(u"/runs"_s, u"site"_s, code), u"/runs/data/"_s + name);
}

void TestTrackingLog::headerAndRows()
{
    QTemporaryDir folder;
    const QString path = TrackingLog::path(folder.path(), u"site"_s, u"   "_s);
    QVERIFY(TrackingLog::ensureHeader(path));
    const QDate day(2026, 3, 4);
    const TrackingLog::Row row{u"S1"_s, u"2"_s, u"file:///exp/a.htm"_s, QDateTime(day, QTime(9, 5, 7)),
                               QDateTime(day, QTime(10, 0, 0))};
    QVERIFY(TrackingLog::appendRow(path, row));
    QVERIFY(TrackingLog::ensureHeader(path)); // an existing log keeps its rows
    QVERIFY(TrackingLog::appendRow(path, row));
    const QByteArray date = TrackingLog::dateText(day).toUtf8();
    const QByteArray line = "S1\t2\tfile:///exp/a.htm\t" + date + "\t9:5:7\t10:0:0\t3293\t\r\n";
    QCOMPARE(readBytes(path), "Subject\tCond\tURL\tDate\tTimeIn\tTimeOut\tViewTime\r\n" + line + line);
}

void TestTrackingLog::emptyFirstLineKeepsRows()
{
    QTemporaryDir folder;
    const QString path = TrackingLog::path(folder.path(), u"site"_s, u"   "_s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\r\nS1\tkept\t\r\n");
    file.close();
    QVERIFY(TrackingLog::ensureHeader(path));
    QCOMPARE(readBytes(path), QByteArray("Subject\tCond\tURL\tDate\tTimeIn\tTimeOut\tViewTime\r\nS1\tkept\t\r\n"));
}

void TestTrackingLog::refusedLog()
{
    QTemporaryDir folder;
    // The data folder is a file: nothing can be written there.
    QFile blocker(QDir(folder.path()).filePath(u"data"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = TrackingLog::path(folder.path(), u"site"_s, u"   "_s);
    QVERIFY(!TrackingLog::ensureHeader(path));
    QVERIFY(!TrackingLog::appendRow(path, {}));
    QCOMPARE(TrackingLog::refusedMessage(path),
             u"The file "_s + path +
                 u" is open for editing.  Data can not be written to this file unless it is closed."_s);
}

QTEST_MAIN(TestTrackingLog)
#include "tst_trackinglog.moc"
