// The fixtures and expectations below are plain ASCII.
#undef QT_NO_CAST_FROM_ASCII
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ScriptedDialogService.h"
#include "utilities/merge/Form1.h"
#include "utilities/merge/MergeFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace conflura;

using platform::ScriptedDialogService;
using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray fixture(const QString &name)
{
    return readBytes(QStringLiteral(SUITE_TEST_DATA "/") + name);
}

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

void trigger(Form1 &window, const char *action)
{
    QAction *item = window.findChild<QAction *>(QString::fromLatin1(action));
    QVERIFY2(item, action);
    item->trigger();
}

const QString Found = QStringLiteral("could not be found");
const QString Problem = QStringLiteral("There appears to be a problem");
const QString Merged = QStringLiteral("Files have been merged and saved as ");

QStringList messages(const ScriptedDialogService &dialogs)
{
    QStringList texts;
    for (const ScriptedDialogService::Shown &box : dialogs.shown()) {
        if (box.kind == ScriptedDialogService::Shown::Message)
            texts << box.prompt;
    }
    return texts;
}

} // namespace

// Conflura driven through its menus, with the file dialogs answered by script
// and the files compared byte for byte.
class TestConflura : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void merge_data();
    void merge();
    void mergeRefusesAnInputAsOutput();
    void mergeReportsAnUncreatableOutput();
    void mergeNamesOutsideTheCodePage();
    void listFiles();
    void listFileLimits_data();
    void listFileLimits();
    void saveAsExtension_data();
    void saveAsExtension();
    void headerOptionKeptOnCloseNotOnExit();
    void printListHoldsTheWholeList();
    void printListWithoutAPrinterSaysSo();
    void installedSamplesMerge();
    void dropsAddFilesOnly();
    void tutorialMissing();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString writeList(const QStringList &entries);

    QTemporaryDir m_dir;
    QTemporaryDir m_program;
    ScriptedDialogService m_dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scope;
};

void TestConflura::initTestCase()
{
    // No print server: the tests never reach a printer of this machine.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath("no-cups-here")));
}

void TestConflura::init()
{
    m_dialogs.clear();
    m_scope = std::make_unique<platform::ScopedDialogService>(&m_dialogs);
    QDir(m_dir.filePath(QStringLiteral("settings"))).removeRecursively();
    platform::SettingsStore::setRoot(m_dir.filePath(QStringLiteral("settings")));
    platform::PathHelper::setProgramFolder(m_program.path());
}

void TestConflura::cleanup()
{
    m_scope.reset();
    platform::SettingsStore::setRoot({});
    platform::PathHelper::setProgramFolder({});
}

QString TestConflura::writeList(const QStringList &entries)
{
    const QString list = path(QStringLiteral("list.txt"));
    QByteArray bytes;
    for (const QString &entry : entries)
        bytes += entry.toUtf8() + "\r\n";
    writeBytes(list, bytes);
    return list;
}

void TestConflura::merge_data()
{
    QTest::addColumn<QStringList>("entries"); // "" is a blank entry, "missing" names no file
    QTest::addColumn<bool>("includeHeaders");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("messages"); // fragments, in order, before the final one

    const QByteArray a = "id,score\r\n1,5\r\n2,7\r\n";
    QTest::newRow("header off: a.csv sorted first, b.csv loses its header")
        << QStringList{"b.csv", "a.csv"} << false << a + "3,9\r\n4,2\r\n"
        << QStringList{};
    QTest::newRow("header on keeps every first line")
        << QStringList{"a.csv", "b.csv"} << true << a + "id,score\r\n3,9\r\n4,2\r\n"
        << QStringList{};
    QTest::newRow("a blank entry first leaves the header to the first merged file")
        << QStringList{"", "b.csv", "a.csv"} << false << a + "3,9\r\n4,2\r\n"
        << QStringList{};
    QTest::newRow("a missing first file leaves the header to the next one")
        << QStringList{"missing", "a.csv", "b.csv"} << false << a + "3,9\r\n4,2\r\n"
        << QStringList{Found};
    QTest::newRow("two missing files, then one merged")
        << QStringList{"missing", "missing", "a.csv"} << true << a << QStringList{Found, Found};
    QTest::newRow("spaces-only lines dropped, tabs and padding kept")
        << QStringList{"spaces.csv"} << true << QByteArray("ID,Name\r\n\t\t\r\n  padded  \r\nlast\r\n")
        << QStringList{};
    QTest::newRow("a blank first line is the header that is skipped")
        << QStringList{"a.csv", "c.csv"} << false << a + "ID,Name\r\nrow\r\n"
        << QStringList{};
    QTest::newRow("line feeds alone do not end a line")
        << QStringList{"lfonly.csv"} << true << QByteArray("one\ntwo\nthree\n\r\n") << QStringList{};
    QTest::newRow("10000 blank lines are passed over")
        << QStringList{"blank10000.csv"} << true << QByteArray("x\r\ny\r\n") << QStringList{};
    QTest::newRow("10001 blank lines cut the file off") << QStringList{"blank10001.csv", "a.csv"} << true << a + "x\r\n"
                                                        << QStringList{Problem};
    QTest::newRow("an empty list gives an empty file") << QStringList{} << true << QByteArray() << QStringList{};
}

void TestConflura::merge()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, includeHeaders);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, messages);

    for (const char *name : {"a.csv", "b.csv", "spaces.csv", "lfonly.csv"})
        writeBytes(path(QString::fromLatin1(name)), fixture(QString::fromLatin1(name)));
    writeBytes(path("c.csv"), "\r\nID,Name\r\nrow\r\n");
    writeBytes(path("blank10000.csv"), "x\r\n" + repeated("\r\n", 5000) + repeated("  \r\n", 5000) + "y");
    writeBytes(path("blank10001.csv"), "x\r\n" + repeated("\r\n", 10001) + "y\r\n");

    QStringList full;
    for (const QString &entry : std::as_const(entries))
        full << (entry.isEmpty() ? QString() : path(entry));
    Form1 window;
    window.Load();
    m_dialogs.queueText(writeList(full));
    trigger(window, "mOpenFile");
    trigger(window, includeHeaders ? "mIncludeHeaders" : "mSkipHeaders");
    QCOMPARE(window.list()->count(), full.size());

    const QString output = path(QStringLiteral("merged.csv"));
    m_dialogs.clear();
    m_dialogs.queueText(output);
    trigger(window, "mMerge");

    QCOMPARE(readBytes(output), expected);
    const QStringList shown = ::messages(m_dialogs);
    QCOMPARE(shown.size(), messages.size() + 1);
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(shown.at(i).contains(messages.at(i)), qPrintable(shown.at(i)));
    QVERIFY(shown.last().startsWith(Merged + output));
    // What was left out is named at the end, too.
    QCOMPARE(shown.last().contains(QStringLiteral("left out")), entries.contains(QStringLiteral("missing")));
    QCOMPARE(shown.last().contains(QStringLiteral("Cut off")), messages.contains(Problem));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Panel1"))->text(), output);
    QCOMPARE(window.mergedFile(), output);
    // The list of the run lived in the temporary folder, not beside the program.
    QCOMPARE(QDir(m_program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("sample")});
}

void TestConflura::mergeRefusesAnInputAsOutput()
{
    writeBytes(path("a.csv"), fixture("a.csv"));
    writeBytes(path("b.csv"), fixture("b.csv"));
    Form1 window;
    window.Load();
    m_dialogs.queueText(writeList({path("a.csv"), path("b.csv")}));
    trigger(window, "mOpenFile");
    m_dialogs.clear();
    m_dialogs.queueText(path("./b.csv"));
    trigger(window, "mMerge");
    QCOMPARE(messages(m_dialogs).size(), 1);
    QVERIFY(messages(m_dialogs).first().contains(QStringLiteral("is also one of the files to merge")));
    QCOMPARE(readBytes(path("b.csv")), fixture("b.csv"));
}

void TestConflura::mergeReportsAnUncreatableOutput()
{
    writeBytes(path("a.csv"), fixture("a.csv"));
    Form1 window;
    window.Load();
    m_dialogs.queueText(writeList({path("a.csv")}));
    trigger(window, "mOpenFile");
    m_dialogs.clear();
    m_dialogs.queueText(path("no-such-folder/merged.csv"));
    trigger(window, "mMerge");
    QCOMPARE(messages(m_dialogs).size(), 1);
    QVERIFY(messages(m_dialogs).first().contains(QStringLiteral("could not be created")));
}

void TestConflura::mergeNamesOutsideTheCodePage()
{
    const QString name = path(QString::fromUtf8("\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5.csv"));
    writeBytes(name, fixture("a.csv"));
    Form1 window;
    window.list()->addSorted(name);
    m_dialogs.queueText(path("merged.csv"));
    trigger(window, "mMerge");
    QCOMPARE(readBytes(path("merged.csv")), fixture("a.csv"));
    QCOMPARE(messages(m_dialogs).size(), 1);
}

void TestConflura::listFiles()
{
    Form1 window;
    window.Load();
    QCOMPARE(readBytes(m_program.filePath("sample/SampleFileList.txt")),
             m_program.filePath("sample/SampleData1.txt").toUtf8() + "\r\n" +
                 m_program.filePath("sample/SampleData2.txt").toUtf8() + "\r\n" +
                 m_program.filePath("sample/SampleData3.txt").toUtf8() + "\r\n" +
                 m_program.filePath("sample/SampleData4.txt").toUtf8() + "\r\n");

    const QString list = path(QStringLiteral("paths.txt"));
    writeBytes(list, "c\r\nB\r\n\r\na\r\n");
    m_dialogs.queueText(list);
    trigger(window, "mOpenFile");
    QCOMPARE(window.list()->entries(), (QStringList{QString(), "a", "B", "c"}));
    QCOMPARE(platform::SettingsStore::GetSetting("Conflura", "Settings", "InitDir"), m_dir.path() + '/');
    QCOMPARE(m_dialogs.shown().first().folder, m_program.path() + '/');

    trigger(window, "mSaveList");
    QCOMPARE(readBytes(list), QByteArray("\r\na\r\nB\r\nc\r\n"));

    // A cancelled Open leaves the list as it was.
    trigger(window, "mOpenFile");
    QCOMPARE(window.list()->count(), 4);

    trigger(window, "mClearWindow");
    trigger(window, "mSaveList");
    QCOMPARE(readBytes(list), QByteArray());
    QCOMPARE(window.listFile(), list);

    // A list file that cannot be read is reported and the list kept.
    window.list()->addSorted("kept");
    m_dialogs.clear();
    m_dialogs.queueText(path("none.txt"));
    trigger(window, "mOpenFile");
    QCOMPARE(messages(m_dialogs).size(), 1);
    QCOMPARE(window.list()->entries(), QStringList{"kept"});
}

void TestConflura::listFileLimits_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << 0 << 0 << "appears to be empty";
    QTest::newRow("10000 lines") << 10000 << 10000 << QString();
    QTest::newRow("10001 lines") << 10001 << 10001 << "error reading the file list";
    QTest::newRow("10005 lines stop after 10001") << 10005 << 10001 << "error reading the file list";
}

void TestConflura::listFileLimits()
{
    QFETCH(int, lines);
    QFETCH(int, entries);
    QFETCH(QString, message);
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "/data/file" + QByteArray::number(i) + ".csv\r\n";
    writeBytes(path("long.txt"), bytes);
    Form1 window;
    m_dialogs.queueText(path("long.txt"));
    trigger(window, "mOpenFile");
    QCOMPARE(window.list()->count(), entries);
    QCOMPARE(messages(m_dialogs).size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY(messages(m_dialogs).first().contains(message));
}

void TestConflura::saveAsExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no extension") << "list"
                                  << "list.txt";
    QTest::newRow("upper case") << "LIST.TXT"
                                << "LIST.TXT";
    QTest::newRow("other extension") << "list.csv"
                                     << "list.csv.txt";
}

void TestConflura::saveAsExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Form1 window;
    window.list()->addSorted("/x/b.csv");
    window.list()->addSorted("/x/a.csv");
    m_dialogs.queueText(path(typed));
    trigger(window, "mSaveList"); // no list file yet: Save List As
    QCOMPARE(window.listFile(), path(stored));
    QCOMPARE(readBytes(path(stored)), QByteArray("/x/a.csv\r\n/x/b.csv\r\n"));
    QCOMPARE(m_dialogs.shown().first().prompt, QStringLiteral("Select path and name (*.txt) for file list..."));
}

void TestConflura::headerOptionKeptOnCloseNotOnExit()
{
    {
        Form1 window;
        window.Load();
        window.show();
        QVERIFY(window.includeHeaders());
        trigger(window, "mSkipHeaders");
        QVERIFY(window.findChild<QAction *>("mSkipHeaders")->isChecked());
        QVERIFY(!window.findChild<QAction *>("mIncludeHeaders")->isChecked());
        trigger(window, "mExit");
    }
    {
        Form1 window;
        window.Load();
        window.show();
        QVERIFY(window.includeHeaders());
        trigger(window, "mSkipHeaders");
        window.close();
    }
    Form1 window;
    window.Load();
    QVERIFY(!window.includeHeaders());
    QCOMPARE(window.size(), QSize(610, 450));
}

void TestConflura::printListHoldsTheWholeList()
{
    Form1 window;
    for (const char *entry : {"/d/c.csv", "/d/a.csv", "/d/b.csv"})
        window.list()->addSorted(entry);
    QStringList lines = window.printLines();
    QCOMPARE(lines.size(), 4 + 3);
    QCOMPARE(lines.at(0), " ");
    QVERIFY(lines.at(1).startsWith("Date: "));
    QVERIFY(lines.at(2).startsWith("Time: "));
    QCOMPARE(lines.mid(3), (QStringList{QString(), "/d/a.csv", "/d/b.csv", "/d/c.csv"}));

    for (int i = 0; i < 300; ++i)
        window.list()->addSorted(QStringLiteral("/d/more%1.csv").arg(i));
    QPdfWriter pdf(path("list.pdf"));
    QVERIFY(window.printOn(pdf));
    QVERIFY(readBytes(path("list.pdf")).count("/Type /Page") >= 3 + 1);
}

void TestConflura::printListWithoutAPrinterSaysSo()
{
    Form1 window;
    window.Load();
    window.list()->addSorted("/d/a.csv");
    trigger(window, "mPrint");
    QCOMPARE(messages(m_dialogs), QStringList{"No printer is set up on this computer."});
}

// The sample list written at start names the sample data files that the
// program's folder holds in the installed tree, and they merge.
void TestConflura::installedSamplesMerge()
{
    const QDir installed(QStringLiteral(SUITE_OUTPUT_DIR "/utilities/conflura/sample"));
    QDir(m_program.path()).mkpath("sample");
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("SampleData%1.txt").arg(i);
        QVERIFY2(installed.exists(name), qPrintable(installed.filePath(name)));
        QFile::remove(m_program.filePath("sample/" + name));
        QVERIFY(QFile::copy(installed.filePath(name), m_program.filePath("sample/" + name)));
    }
    Form1 window;
    window.Load();
    m_dialogs.queueText(m_program.filePath("sample/SampleFileList.txt"));
    trigger(window, "mOpenFile");
    QCOMPARE(window.list()->count(), 4);
    trigger(window, "mSkipHeaders");
    const QString output = path("samples merged.txt");
    m_dialogs.clear();
    m_dialogs.queueText(output);
    trigger(window, "mMerge");
    QCOMPARE(messages(m_dialogs).size(), 1);
    QVERIFY2(messages(m_dialogs).first().startsWith(Merged + output), qPrintable(messages(m_dialogs).first()));
    // One header, then every file's rows in the list's order.
    const QList<QByteArray> lines = readBytes(output).split('\n');
    const QByteArray header = readBytes(installed.filePath("SampleData1.txt")).split('\n').first();
    QCOMPARE(lines.first(), header);
    QCOMPARE(lines.count(header), 1);
    int rows = 0;
    for (int i = 1; i <= 4; ++i)
        rows += readBytes(installed.filePath(QStringLiteral("SampleData%1.txt").arg(i))).trimmed().count('\n');
    QCOMPARE(readBytes(output).trimmed().count('\n'), rows);
}

void TestConflura::dropsAddFilesOnly()
{
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *target = window.list()->viewport();
    const auto drop = [target](QMimeData *data) {
        // As a drag arrives: it enters the list, then drops there.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/data/s3.csv"), QUrl::fromLocalFile("/data/S1.csv"),
                   QUrl::fromLocalFile("/data/s2.csv")});
    drop(&files);
    QMimeData text;
    text.setText(QStringLiteral("/data/s0.csv"));
    drop(&text);
    QCOMPARE(window.list()->entries(), (QStringList{"/data/S1.csv", "/data/s2.csv", "/data/s3.csv"}));
}

void TestConflura::tutorialMissing()
{
    platform::FakeProcessLauncher launcher;
    launcher.missing << QStringLiteral("demo32");
    platform::ProcessLauncher::setInstance(&launcher);
    Form1 window;
    trigger(window, "mHelpTopics");
    platform::ProcessLauncher::setInstance(nullptr);
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.first().arguments, QStringList{"conflura.dbd"});
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.shown().first().title, QStringLiteral("Missing"));
}

QTEST_MAIN(TestConflura)
#include "tst_conflura.moc"
