#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/MessageFile.h"
#include "runner/engine/MessageLoader.h"
#include "runner/engine/SessionState.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;

class TestMessageTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void load_data();
    void load();
    void missingBaseFileLoadsNothing();
    void codesNotNamedKeepTheirTextsAcrossSessions();
    void fieldsAreReadAsDelimitedText();

private:
    void write(const QString &relative, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedDialogService m_dialogs;
};

void TestMessageTable::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkpath(u"program/styles"_s);
    QDir(m_dir->path()).mkpath(u"study"_s);
    platform::PathHelper::setProgramFolder(m_dir->filePath(u"program"_s));
    Session() = SessionState();
    Session().Identity.ExperimentFolder = m_dir->filePath(u"study"_s);
    m_dialogs.clear();
    platform::DialogService::setInstance(&m_dialogs);
}

void TestMessageTable::cleanup()
{
    platform::DialogService::setInstance(nullptr);
    platform::PathHelper::setProgramFolder(QString());
}

void TestMessageTable::write(const QString &relative, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestMessageTable::load_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("programSubstitute"); // empty: no file
    QTest::addColumn<QByteArray>("experimentSubstitute");
    QTest::addColumn<QStringList>("expected"); // "code=text" of every non-empty code
    QTest::addColumn<QStringList>("boxes");

    const QByteArray base = "101,\"Too slow\",\"c\"\r\n107,\"Time is up, thanks\",\"c\"\r\n\r\n";
    QTest::newRow("two codes and an end record")
        << base << QByteArray() << QByteArray() << QStringList{u"101=Too slow"_s, u"107=Time is up, thanks"_s}
        << QStringList();
    QTest::newRow("experiment substitute wins")
        << base << QByteArray("107,\"Program\",\"\"\r\n") << QByteArray("107,\"Study\",\"\"")
        << QStringList{u"101=Too slow"_s, u"107=Study"_s} << QStringList();
    QTest::newRow("program substitute alone")
        << base << QByteArray("125,\"Other\",\"\"\r\n\r\n108,\"not read\",\"\"\r\n") << QByteArray()
        << QStringList{u"101=Too slow"_s, u"107=Time is up, thanks"_s, u"125=Other"_s} << QStringList();
    QTest::newRow("codes read by their number")
        << QByteArray(" 101 ,\"a\",\"\"\r\n101.5,\"b\",\"\"\r\n100,\"c\",\"\"\r\n126,\"d\",\"\"\r\nx,\"e\",\"\"\r\n\n")
        << QByteArray() << QByteArray() << QStringList{u"101=a"_s, u"102=b"_s} << QStringList();
    QTest::newRow("unquoted comma cuts the text") << QByteArray("101,Hello, world\r\n\r\n") << QByteArray()
                                                  << QByteArray() << QStringList{u"101=Hello"_s} << QStringList();
    QTest::newRow("empty line ends the file")
        << QByteArray("101,\"a\",\"\"\r\n\r\n102,\"b\",\"\"\r\n\r\n") << QByteArray() << QByteArray()
        << QStringList{u"101=a"_s} << QStringList();
    QTest::newRow("LF line ends and code page 1252") << QByteArray("110,\"Caf\xe9\",\"\"\n\n") << QByteArray()
                                                     << QByteArray() << QStringList{u"110=Café"_s} << QStringList();
    QTest::newRow("no end record: limit box, substitutes not read")
        << QByteArray("101,\"a\",\"\"\r\n102,\"b\",\"\"\r\n") << QByteArray("103,\"c\",\"\"\r\n") << QByteArray()
        << QStringList{u"101=a"_s, u"102=b"_s}
        << QStringList{u"An error has occurred.  Error 999. Loop1 limit reached. Please report it to "
                       "support@sorvanta.example."_s};
    QTest::newRow("empty base file") << QByteArray() << QByteArray("104,\"d\",\"\"") << QByteArray()
                                     << QStringList{u"104=d"_s} << QStringList();
    QTest::newRow("code without its text at the end")
        << base << QByteArray("105,\"e\",\"\"\r\n106") << QByteArray()
        << QStringList{u"101=Too slow"_s, u"105=e"_s, u"107=Time is up, thanks"_s} << QStringList();

    QByteArray many;
    for (int i = 0; i < 1001; ++i)
        many += "101,\"x\",\"\"\r\n";
    QTest::newRow("more than 1000 records in a substitute file")
        << base << many << QByteArray("108,\"not read\",\"\"") << QStringList{u"101=x"_s, u"107=Time is up, thanks"_s}
        << QStringList{u"An error has occurred.  Error 999. Loop2 limit reached. Please report it to "
                       "support@sorvanta.example."_s};
}

void TestMessageTable::load()
{
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, programSubstitute);
    QFETCH(QByteArray, experimentSubstitute);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, boxes);

    write(u"program/styles/messages.txt"_s, messages);
    if (!programSubstitute.isEmpty())
        write(u"program/styles/substitute.txt"_s, programSubstitute);
    if (!experimentSubstitute.isEmpty())
        write(u"study/substitute.txt"_s, experimentSubstitute);

    QVERIFY(LoadMessages());
    QStringList actual;
    for (int code = 101; code <= 125; ++code) {
        if (!Session().Message(code).isEmpty())
            actual.append(QString::number(code) + u'=' + Session().Message(code));
    }
    QCOMPARE(actual, expected);
    QCOMPARE(m_dialogs.prompts(), boxes);
    for (const auto &shown : m_dialogs.shown())
        QCOMPARE(shown.title, u"Sorvanta Error Trapper"_s);
}

void TestMessageTable::missingBaseFileLoadsNothing()
{
    write(u"study/substitute.txt"_s, "101,\"a\",\"\"");
    Session().Message(103) = u"kept"_s;
    QVERIFY(!LoadMessages());
    QVERIFY(Session().Message(101).isEmpty());
    QCOMPARE(Session().Message(103), u"kept"_s);
    QCOMPARE(m_dialogs.prompts(), QStringList());
}

void TestMessageTable::codesNotNamedKeepTheirTextsAcrossSessions()
{
    write(u"program/styles/messages.txt"_s, "101,\"base\",\"\"\r\n\r\n");
    write(u"study/substitute.txt"_s, "120,\"first study\",\"\"\r\n");
    QVERIFY(LoadMessages());
    Session().Message(125) = u"Please Specify"_s;
    ResetSession();

    QDir(m_dir->path()).mkpath(u"other"_s);
    Session().Identity.ExperimentFolder = m_dir->filePath(u"other"_s);
    QVERIFY(LoadMessages());
    QCOMPARE(Session().Message(101), u"base"_s);
    QCOMPARE(Session().Message(120), u"first study"_s);
    QCOMPARE(Session().Message(125), u"Please Specify"_s);
}

void TestMessageTable::fieldsAreReadAsDelimitedText()
{
    MessageFile file(u"  \"a, b\" x , plain text ,\r\n\"open"_s);
    QString field = u"before"_s;
    QVERIFY(file.readField(field));
    QCOMPARE(field, u"a, b"_s);
    QVERIFY(file.readField(field));
    QCOMPARE(field, u"plain text "_s);
    QVERIFY(file.readField(field));
    QCOMPARE(field, QString());
    QVERIFY(file.readField(field));
    QCOMPARE(field, u"open"_s);
    QVERIFY(!file.readField(field));
    QCOMPARE(field, u"open"_s); // a failed read leaves the field as it was
}

QTEST_GUILESS_MAIN(TestMessageTable)
#include "tst_messagetable.moc"
