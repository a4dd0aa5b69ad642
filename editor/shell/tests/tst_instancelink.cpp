// The single-instance link: a second editor hands its document to the first
// and ends; without a document it says the editor runs and ends; a link that
// fails lets it run on. Both in one process and with a real second Quillet.

#include "support/EditorTestEnvironment.h"

#include "docfiles/DocumentTable.h"
#include "editor/shell/DocumentWindow.h"
#include "editor/shell/frmMain.h"
#include "platform/InstanceLink.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::InstanceLink;

// The link's wait for a client is shortened so that a box can outlast it
// without the suite waiting for seconds.
constexpr int linkTimeoutMs = 1000;

class TestInstanceLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstanceLink::setAnswerTimeoutMs(linkTimeoutMs); }
    void cleanupTestCase() { InstanceLink::setAnswerTimeoutMs(0); }
    void handOverBetweenTwoLinks();
    void acceptsOnlyPaths_data();
    void acceptsOnlyPaths();
    void rejectsOtherItems();
    void secondMainWindow();
    void failedLinkRunsOn();
    void staleSocketIsTakenOver();
    void secondProcessHandsOver();
    void badFileFromSecondProcess();
};

namespace {

// A message box as the real one behaves: modal, with an event loop of its
// own that runs the program's events (here the socket's) until it is
// answered, which takes the user longer than the link waits for a client.
class ModalDialogs final : public platform::DialogService
{
public:
    QStringList prompts;
    int answered = 0;
    int MsgBox(const QString &prompt, int, const QString &) override
    {
        prompts.append(prompt);
        QEventLoop loop;
        QTimer::singleShot(linkTimeoutMs + 500, &loop, &QEventLoop::quit);
        loop.exec();
        ++answered;
        return platform::Msg::Ok;
    }
    QString InputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetExistingFolder(const QString &, const QString &) override { return {}; }
};

// A second Quillet of its own settings, finding the first through the
// shared runtime folder, handed one path.
void startSecondEditor(QProcess &second, const QString &runtime, const QString &root, const QString &path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(root).filePath(QStringLiteral("child-config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(root).filePath(QStringLiteral("child-data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(SUITE_OUTPUT_DIR "/Quillet"), {path});
}

} // namespace

void TestInstanceLink::handOverBetweenTwoLinks()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("link"));
    InstanceLink first(name);
    QVERIFY(!first.otherInstanceRunning());
    QVERIFY(first.listen());
    QSignalSpy received(&first, &InstanceLink::pathReceived);

    InstanceLink second(name);
    QVERIFY(second.otherInstanceRunning());
    QString answer;
    QCOMPARE(second.SendCommand(QStringLiteral("/x/a.que"), nullptr, nullptr, &answer),
             InstanceLink::SendResult::Answered);
    QCOMPARE(answer, QStringLiteral("OK"));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), QStringLiteral("/x/a.que"));

    // "OK" and an empty text are answered but open nothing.
    QCOMPARE(second.SendCommand(QStringLiteral("OK")), InstanceLink::SendResult::Answered);
    QCOMPARE(second.SendCommand(QString()), InstanceLink::SendResult::Answered);
    QTest::qWait(50);
    QCOMPARE(received.size(), 1);
}

void TestInstanceLink::acceptsOnlyPaths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("absolute path") << "/home/lab/study 1/a.que" << true;
    QTest::newRow("relative path") << "a.que" << false;
    QTest::newRow("line break") << "/x/a.que\nrm" << false;
    QTest::newRow("control character") << QStringLiteral("/x/a") + QChar(0x1b) + QStringLiteral(".que") << false;
    QTest::newRow("too long") << QStringLiteral("/") + QString(5000, QLatin1Char('a')) << false;
}

void TestInstanceLink::acceptsOnlyPaths()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(InstanceLink::acceptable(text), accepted);

    QTemporaryDir dir;
    InstanceLink first(dir.filePath(QStringLiteral("link")));
    QVERIFY(first.listen());
    QSignalSpy received(&first, &InstanceLink::pathReceived);
    InstanceLink second(dir.filePath(QStringLiteral("link")));
    const auto result = second.SendCommand(text);
    QCOMPARE(result == InstanceLink::SendResult::Answered, accepted);
    QTest::qWait(20);
    QCOMPARE(received.size(), accepted ? 1 : 0);
}

void TestInstanceLink::rejectsOtherItems()
{
    QTemporaryDir dir;
    InstanceLink first(dir.filePath(QStringLiteral("link")));
    QVERIFY(first.listen());
    QSignalSpy received(&first, &InstanceLink::pathReceived);
    QLocalSocket socket;
    socket.connectToServer(dir.filePath(QStringLiteral("link")));
    QVERIFY(socket.waitForConnected(1000));
    socket.write("otheritem\n/x/a.que\n");
    socket.flush();
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.size(), 0);
}

void TestInstanceLink::secondMainWindow()
{
    EditorTestEnvironment env;
    bool loaded = false;
    auto first = env.makeMainWindow({}, &loaded);
    QVERIFY(loaded);
    QVERIFY(first->link().isListening());

    // Without a document: the message, and the instance ends.
    auto idle = env.makeMainWindow({}, &loaded);
    QVERIFY(!loaded);
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Sorvanta Experiment Editor is Already Running")});

    // With a document: the first instance opens it; no second window.
    const QString path = env.createDocument(QStringLiteral("a.que"));
    auto second = env.makeMainWindow(path, &loaded);
    QVERIFY(!loaded);
    QTRY_COMPARE(first->documentWindows().size(), 1);
    QCOMPARE(docfiles::DocumentTable::instance().record(first->documentWindows().first()->documentNumber()).Path, path);
    QCOMPARE(second->documentWindows().size(), 0);

    // A handed-over path of another type is refused by the first instance.
    env.dialogs.clear();
    QVERIFY(
        !env.makeMainWindow(QDir(env.documents()).filePath(QStringLiteral("notes.txt")), &loaded).get()->isVisible());
    QTRY_COMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("This is not an editable Sorvanta file type")});
    QCOMPARE(first->documentWindows().size(), 1);
}

void TestInstanceLink::failedLinkRunsOn()
{
    // Something answers on the socket but never gives the answer: the second
    // instance ends all the same, without a message.
    EditorTestEnvironment env;
    QLocalServer mute;
    QVERIFY(mute.listen(env.linkName()));
    const QString path = env.createDocument(QStringLiteral("b.que"));
    bool loaded = true;
    auto main = env.makeMainWindow(path, &loaded);
    QVERIFY(!loaded);
    QVERIFY(env.dialogs.shown().isEmpty());

    // A link that cannot be opened reports its error for the failure message.
    InstanceLink nobody(QDir(env.root()).filePath(QStringLiteral("nobody")));
    int number = -1;
    QString text;
    QCOMPARE(nobody.SendCommand(path, &number, &text), InstanceLink::SendResult::LinkFailed);
    QVERIFY(number > 0);
    QVERIFY(!text.isEmpty());
}

void TestInstanceLink::staleSocketIsTakenOver()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("link"));
    {
        // A crashed editor leaves its socket file behind.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    InstanceLink link(name);
    QVERIFY(!link.otherInstanceRunning());
    QVERIFY(link.listen());
    QVERIFY(InstanceLink(name).otherInstanceRunning());

    // A live instance's socket is never taken over by one that starts later.
    InstanceLink late(name);
    QVERIFY(!late.listen());
    QSignalSpy received(&link, &InstanceLink::pathReceived);
    QCOMPARE(late.SendCommand(QStringLiteral("/x/late.que")), InstanceLink::SendResult::Answered);
    QTRY_COMPARE(received.size(), 1);
}

void TestInstanceLink::secondProcessHandsOver()
{
    EditorTestEnvironment env;
    // The child finds the first instance through the shared runtime folder.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    editor::frmMain first(env.context, InstanceLink::defaultServerName());
    QVERIFY(first.Form_Load({}));
    QVERIFY(first.link().isListening());

    const QString path = env.createDocument(QStringLiteral("handed.que"));
    QProcess second;
    startSecondEditor(second, runtime.path(), env.root(), path);
    QVERIFY(second.waitForStarted(5000));
    // Run this instance's events while the other process talks to it.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(first.documentWindows().size(), 1);
    QCOMPARE(docfiles::DocumentTable::instance().record(first.documentWindows().first()->documentNumber()).Path, path);
    // The second instance wrote no associations of its own.
    QVERIFY(!QFileInfo::exists(QDir(env.root()).filePath(QStringLiteral("child-data/applications"))));
}

// A second Quillet hands over a file that is no document: the message box
// about it runs while the client goes away, and the editor lives on with
// its open documents.
void TestInstanceLink::badFileFromSecondProcess()
{
    EditorTestEnvironment env;
    ModalDialogs dialogs;
    platform::ScopedDialogService modal(&dialogs);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    editor::frmMain first(env.context, InstanceLink::defaultServerName());
    QVERIFY(first.Form_Load({}));
    QVERIFY(first.link().isListening());
    first.openCommandLine(env.createDocument(QStringLiteral("unsaved.que")));
    QCOMPARE(first.documentWindows().size(), 1);

    const QString bad = QDir(env.root()).filePath(QStringLiteral("notes.que"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not a document\n");
    file.close();

    for (int handOver = 0; handOver < 2; ++handOver) {
        QProcess second;
        startSecondEditor(second, runtime.path(), env.root(), bad);
        QVERIFY(second.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.prompts.size(), handOver + 1, 10000);
        // The box's own loop ends, and the link serves on.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.answered, handOver + 1, 10000);
    }
    QCOMPARE(first.documentWindows().size(), 1);
    QVERIFY(first.link().isListening());
}

QTEST_MAIN(TestInstanceLink)
#include "tst_instancelink.moc"
