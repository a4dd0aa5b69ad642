#include "platform/DialogService.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionIdentity.h"
#include "runner/shell/AutoStartList.h"
#include "support/ShellTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::shell;

using platform::ScriptedDialogService;
using shelltest::L;
using shelltest::readBytes;
using shelltest::writeBytes;
namespace Msg = platform::Msg;

class TestAutoStart : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dialogs.clear();
        m_scope = std::make_unique<platform::ScopedDialogService>(&dialogs);
    }
    void cleanup() { m_scope.reset(); }
    void parse_data();
    void parse();
    void sequentialListTakenInOrder();
    void subjectKeptAsTyped();
    void writtenBackKeepsTheCodes_data();
    void writtenBackKeepsTheCodes();
    void selectSubject_data();
    void selectSubject();
    void malformedLineRefusesList_data();
    void malformedLineRefusesList();
    void askingAndVerification();
    void writtenBackUnderItsOwnName();
    void restoreOldList();

private:
    ScriptedDialogService dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scope;

    bool check(const QString &folder, bool autoContinue, SessionIdentity &id, bool *verify = nullptr)
    {
        bool flag = false;
        const bool result = AutoStartList::CheckAutoStart(folder, autoContinue, id, flag);
        if (verify)
            *verify = flag;
        return result;
    }
};

void TestAutoStart::parse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pairs"); // "subject|condition"
    QTest::addColumn<bool>("malformed");

    QTest::newRow("plain") << L({"1,A", "2,B*", "3,C"}) << L({"1|A", "2|B*", "3|C"}) << false;
    QTest::newRow("blanks and quotes") << L({"  4 , \"x, y\" ", "\"5\",B"}) << L({"4|x, y", "5|B"}) << false;
    QTest::newRow("dropped pairs") << L({"", "0,A", "00,B", "6,", ",C", "7,D"}) << L({"7|D"}) << false;
    QTest::newRow("one item") << L({"1,A", "2"}) << QStringList() << true;
    QTest::newRow("three items") << L({"1,A,extra"}) << QStringList() << true;
    // Whatever blank a code may lose also comes before its opening quote.
    QTest::newRow("other blank before a quote") << L({"\v\"x, y\",B"}) << L({"x, y|B"}) << false;
    QTest::newRow("other blank before an open quote") << L({"1,A", "\v\"x,B"}) << QStringList() << true;
    QTest::newRow("select form keeps every pair")
        << L({"Select Subject", "12,B", "0,C"}) << L({"12|B", "0|C"}) << false;
}

void TestAutoStart::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, pairs);
    QFETCH(bool, malformed);

    const AutoStartList list = AutoStartList::parse(lines);
    QCOMPARE(!list.error.isEmpty(), malformed);
    QStringList got;
    for (const AutoStartList::Pair &pair : list.pairs)
        got << pair.subject + QLatin1Char('|') + pair.condition;
    QCOMPARE(got, pairs);
}

void TestAutoStart::sequentialListTakenInOrder()
{
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("autostart.txt"));
    const QByteArray original = "1,A\r\n2,B*\r\n3,C\r\n";
    QVERIFY(writeBytes(list, original));

    SessionIdentity id;
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, QStringLiteral("1"));
    QCOMPARE(id.ConditionCode, QStringLiteral("A"));
    QCOMPARE(readBytes(list), QByteArray("1,A*\r\n2,B*\r\n3,C\r\n\r\n"));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("autostart_old.txt"))), original);

    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, QStringLiteral("3"));
    QCOMPARE(id.ConditionCode, QStringLiteral("C"));
    QCOMPARE(readBytes(list), QByteArray("1,A*\r\n2,B*\r\n3,C*\r\n\r\n"));
    QVERIFY(dialogs.shown().isEmpty()); // automatic continuation asks nothing

    const QByteArray completed = readBytes(list);
    QVERIFY(!check(dir.path(), true, id));
    QCOMPARE(dialogs.prompts(), L({"The autostart list has been completed."}));
    QCOMPARE(dialogs.shown().first().icon(), int(Msg::Information));
    QCOMPARE(readBytes(list), completed);
}

void TestAutoStart::subjectKeptAsTyped()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("autostart.txt")), "007,2\n"));
    SessionIdentity id;
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, QStringLiteral("007"));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("autostart.txt"))), QByteArray("007,2*\r\n\r\n"));
}

// The list written back after a session reads the same pairs: a quoted code
// keeps its blanks (a condition "B* " is not made a used "B*").
void TestAutoStart::writtenBackKeepsTheCodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("subject"); // of the second session
    QTest::addColumn<QString>("condition");
    QTest::newRow("blank after a star") << QByteArray("1,A\r\n2,\"B* \"\r\n") << QStringLiteral("2")
                                        << QStringLiteral("B* ");
    QTest::newRow("blanks around a subject")
        << QByteArray("1,A\r\n\" 7 \",C\r\n") << QStringLiteral(" 7 ") << QStringLiteral("C");
    QTest::newRow("comma and blank") << QByteArray("1,A\r\n\"8, \",\" D\"\r\n") << QStringLiteral("8, ")
                                     << QStringLiteral(" D");
}

void TestAutoStart::writtenBackKeepsTheCodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("autostart.txt")), file));
    SessionIdentity id;
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, QStringLiteral("1"));
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, subject);
    QCOMPARE(id.ConditionCode, condition);
}

void TestAutoStart::selectSubject_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");

    QTest::newRow("match") << QStringLiteral(" 12 ") << true << QStringLiteral("12") << QStringLiteral("B");
    QTest::newRow("number written with zeros")
        << QStringLiteral("7") << true << QStringLiteral("7") << QStringLiteral("C");
    QTest::newRow("zero") << QStringLiteral("0") << false << QStringLiteral("0") << QString();
    QTest::newRow("letter") << QStringLiteral("x") << false << QStringLiteral("0") << QString();
    QTest::newRow("nothing") << QString() << false << QStringLiteral("0") << QString();
}

void TestAutoStart::selectSubject()
{
    QFETCH(QString, typed);
    QFETCH(bool, result);
    QFETCH(QString, subject);
    QFETCH(QString, condition);

    QTemporaryDir dir;
    const QByteArray content = "SELECT subject\r\n12,B\r\n007,C\r\n";
    const QString list = dir.filePath(QStringLiteral("autostart.txt"));
    QVERIFY(writeBytes(list, content));
    dialogs.queueAnswer(Msg::Yes); // "Use autostart file?"
    dialogs.queueText(typed);

    SessionIdentity id;
    QCOMPARE(check(dir.path(), false, id), result);
    QCOMPARE(id.SubjectId, subject);
    QCOMPARE(id.ConditionCode, condition);
    QCOMPARE(readBytes(list), content); // never rewritten
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("autostart_old.txt"))));
    QCOMPARE(dialogs.shown().at(1).title, QStringLiteral("Enter Your ID"));
}

void TestAutoStart::malformedLineRefusesList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told");
    QTest::newRow("one item") << QByteArray("1,A\r\n2\r\n3,C\r\n") << QStringLiteral("Line 2 of the autostart file");
    // A code with a control character would split the rows of the data files.
    QTest::newRow("lone carriage return in a subject")
        << QByteArray("1,A\r\n2\r5,B\r\n3,C\r\n") << QStringLiteral("Line 2 of the autostart file holds");
    QTest::newRow("tab in a condition") << QByteArray("1,A\r\n2,B\tB\r\n") << QStringLiteral("control character");
}

void TestAutoStart::malformedLineRefusesList()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("autostart.txt"));
    QVERIFY(writeBytes(list, content));

    SessionIdentity id;
    QVERIFY(!check(dir.path(), true, id));
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY2(dialogs.shown().first().prompt.contains(told), qPrintable(dialogs.shown().first().prompt));
    QCOMPARE(readBytes(list), content);
    QVERIFY(id.SubjectId.isEmpty());
}

void TestAutoStart::askingAndVerification()
{
    QTemporaryDir dir;
    SessionIdentity id;
    bool verify = true;

    // No list: nothing asked, and no verification file.
    QVERIFY(!check(dir.path(), false, id, &verify));
    QVERIFY(!verify);
    QVERIFY(dialogs.shown().isEmpty());

    QVERIFY(writeBytes(dir.filePath(QStringLiteral("autostart.txt")), "1,A\r\n"));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("VerifySubject.TXT")), ""));
    dialogs.queueAnswer(Msg::No);
    QVERIFY(!check(dir.path(), false, id, &verify));
    QVERIFY(verify);
    QCOMPARE(dialogs.prompts(), L({"Use autostart file?"}));
    QCOMPARE(dialogs.shown().first().buttons(), int(Msg::YesNo));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("autostart.txt"))), QByteArray("1,A\r\n"));
}

void TestAutoStart::writtenBackUnderItsOwnName()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("AutoStart.TXT")), "1,A\r\n"));
    SessionIdentity id;
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), L({"AutoStart.TXT", "autostart_old.txt"}));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("AutoStart.TXT"))), QByteArray("1,A*\r\n\r\n"));
}

void TestAutoStart::restoreOldList()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("autostart.txt")), "1,A\r\n2,B\r\n"));
    SessionIdentity id;
    QVERIFY(check(dir.path(), true, id));
    QVERIFY(AutoStartList::restoreOldList(dir.path()));
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("autostart.txt"))), QByteArray("1,A\r\n2,B\r\n"));
    QVERIFY(check(dir.path(), true, id));
    QCOMPARE(id.SubjectId, QStringLiteral("1")); // the pair given back is taken again
}

QTEST_GUILESS_MAIN(TestAutoStart)
#include "tst_autostart.moc"
