// The fixtures and expectations below are plain ASCII.
#undef QT_NO_CAST_FROM_ASCII
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Collects the Message signals of one server object.
class Listener : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
public slots:
    void onMessage(const QString &text) { texts << text; }
};

// The server as a client meets it: a private session bus starts Tamblor from
// its service file, on a private X display where the test presses the key
// in the probe's window with the X test extension.
class TestTamblorBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void aClientsProbeTask();
    void objectsAnswerOnlyTheirClient();
    void releasedWhileItsBoxIsOpen_data();
    void releasedWhileItsBoxIsOpen();

private:
    bool startDisplay(QString *error);
    QDBusConnection client(const QString &name);
    QString create(const QDBusConnection &bus);
    QString file(const QString &name);
    QString writeProbes(const QString &name);
    int xdotool(const QStringList &arguments, int timeoutMs = 15000);
    QProcess m_x;
    QProcess m_bus;
    QString m_display;
    QString m_address;
    QTemporaryDir m_dir;
};

bool TestTamblorBus::startDisplay(QString *error)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = 300 + (QCoreApplication::applicationPid() + attempt * 37) % 600;
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_x.start("Xvfb", {m_display, "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        if (!m_x.waitForStarted(5000)) {
            *error = "Xvfb does not start";
            return false;
        }
        // Up once its socket answers.
        for (int i = 0; i < 100 && m_x.state() == QProcess::Running; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                return true;
            QTest::qWait(50);
        }
        m_x.kill();
        m_x.waitForFinished();
    }
    *error = "no free X display";
    return false;
}

void TestTamblorBus::initTestCase()
{
    QString error;
    if (!startDisplay(&error))
        QSKIP(qPrintable(error));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("HOME", m_dir.path());
    env.remove("PULSE_SERVER");
    // The session bus finds services in XDG_DATA_DIRS/dbus-1/services.
    QDir services(TAMBLOR_SERVICE_DIR);
    services.cd("../..");
    env.insert("XDG_DATA_DIRS", services.path());
    m_bus.setProcessEnvironment(env);
    m_bus.start("dbus-daemon", {"--session", "--print-address", "--nofork", "--address=unix:tmpdir=" + m_dir.path()});
    QVERIFY(m_bus.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestTamblorBus::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("tamblor-test");
    for (QProcess *process : {&m_bus, &m_x}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }
}

// A sanitizer build of the server reports on its standard error, which the
// bus daemon hands on to us.
void TestTamblorBus::cleanup()
{
    while (m_bus.waitForReadyRead(300)) {
    }
    const QByteArray log = m_bus.readAllStandardError();
    QDir(m_dir.filePath("files")).removeRecursively();
    QVERIFY2(!log.contains("ERROR: AddressSanitizer") && !log.contains("runtime error:"), log.constData());
}

QDBusConnection TestTamblorBus::client(const QString &name)
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
    if (!bus.isConnected())
        qWarning("%s", qPrintable(bus.lastError().message()));
    return bus;
}

QString TestTamblorBus::create(const QDBusConnection &bus)
{
    QDBusInterface factory("org.sorvanta.Tamblor", "/org/sorvanta/Tamblor", "org.sorvanta.TamblorFactory", bus);
    QDBusReply<QDBusObjectPath> created = factory.call("Create");
    if (!created.isValid())
        qWarning("Create: %s", qPrintable(created.error().message()));
    return created.value().path();
}

// Files of one test, in a folder that cleanup empties.
QString TestTamblorBus::file(const QString &name)
{
    QDir().mkpath(m_dir.filePath("files"));
    return m_dir.filePath("files/" + name);
}

QString TestTamblorBus::writeProbes(const QString &name)
{
    const QString path = file(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("Set,Variable,Stimulus,Earliest,Latest,Keys\r\n1,Tone1,\"tone(1000, "
                   "100)\",300,300,3\r\n");
    return path;
}

int TestTamblorBus::xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    process.setProcessEnvironment(env);
    process.start("xdotool", arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitCode();
}

void TestTamblorBus::aClientsProbeTask()
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, "tamblor-test");
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    const QString service = "org.sorvanta.Tamblor";
    QDBusInterface factory(service, "/org/sorvanta/Tamblor", "org.sorvanta.TamblorFactory", bus);
    // The first call starts the server from its service file.
    QDBusReply<QDBusObjectPath> created = factory.call("Create");
    QVERIFY2(created.isValid(), qPrintable(created.error().message()));
    const QString path = created.value().path();
    QDBusInterface tamblor(service, path, "org.sorvanta.Tamblor", bus);
    tamblor.setTimeout(20000);
    Listener listener;
    QVERIFY(bus.connect(service, path, "org.sorvanta.Tamblor", "Message", &listener, SLOT(onMessage(QString))));

    QDBusMessage reply = tamblor.call("StartProbe", QVariant::fromValue(short(1)));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), "org.sorvanta.Tamblor.Error");
    QVERIFY(reply.errorMessage().contains("call Init first"));

    const QString missing = m_dir.filePath("missing.csv");
    reply = tamblor.call("Init", missing, "S01");
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorMessage(), "The probe task input file '" + missing + "' was not found.");

    // A malformed probe file fails Init with the record it breaks at.
    const QString probes = m_dir.filePath("probes.csv");
    QFile file(probes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Set,Variable,Stimulus,Earliest,Latest,Keys\r\n1,Tone1,tone(1000,100),300,300,3\r\n");
    file.close();
    reply = tamblor.call("Init", probes, "S01");
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QVERIFY2(reply.errorMessage().startsWith("The probe task input file '" + probes +
                                             "' is malformed: record 1 (line 2): the earliest onset '100)'"),
             qPrintable(reply.errorMessage()));

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Set,Variable,Stimulus,Earliest,Latest,Keys\r\n1,Tone1,\"tone(1000, 100)\",300,300,3\r\n");
    file.close();
    reply = tamblor.call("Init", probes, "S01"); // the same server, still up
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    reply = tamblor.call("StartProbe", QVariant::fromValue(short(4)));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QVERIFY(reply.errorMessage().contains("Probe set 4 is not defined"));
    reply = tamblor.call("StartProbe", QVariant::fromValue(short(1)));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    xdotool.setProcessEnvironment(env);
    xdotool.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Tamblor probe", "windowfocus", "--sync",
                              "key", "3"});
    QVERIFY(xdotool.waitForFinished(15000));
    QCOMPARE(xdotool.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(listener.texts, (QStringList{"3", "Task DONE!", "Idle"}), 10000);

    reply = tamblor.call("WriteData");
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE(listener.texts.last(), "Data Complete!");
    QProcess convert;
    convert.start("pspp-convert", {m_dir.filePath("probes.sav"), m_dir.filePath("probes.sav.csv")});
    QVERIFY(convert.waitForFinished(60000));
    QCOMPARE(convert.exitCode(), 0);
    QFile csv(m_dir.filePath("probes.sav.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().trimmed().split('\n');
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().trimmed(), "Subject,Date,Time,Folder,Tone1_t,Tone1_k,Tone1_r");
    QVERIFY(rows.at(1).startsWith("S01,"));
    QCOMPARE(rows.at(1).split(',').at(5), "3");

    // With its last object released the server ends.
    QCOMPARE(tamblor.call("ShutDown").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(tamblor.call("Release").type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!bus.interface()->isServiceRegistered(service).value(), 10000);
}

// A second client reaches the first one's object by its path: every call is
// refused by the caller's unique name, nothing is written, and the status texts
// go to the owner alone.
void TestTamblorBus::objectsAnswerOnlyTheirClient()
{
    const QString service = "org.sorvanta.Tamblor";
    const QString interface = "org.sorvanta.Tamblor";
    QDBusConnection a = client("tamblor-owner");
    QDBusConnection b = client("tamblor-other");
    const QString path = create(a);
    const QString otherPath = create(b);
    QVERIFY(!path.isEmpty() && !otherPath.isEmpty());
    QDBusInterface mine(service, path, interface, a);
    QDBusInterface intruder(service, path, interface, b);
    Listener heard;
    Listener overheard;
    QVERIFY(a.connect(service, path, interface, "Message", &heard, SLOT(onMessage(QString))));
    QVERIFY(b.connect(service, path, interface, "Message", &overheard, SLOT(onMessage(QString))));

    const QString probes = writeProbes("owned.csv");
    const QString sav = file("owned.sav");
    const QList<QPair<QString, QVariantList>> calls = {
        {"Init", {probes, "S02"}}, {"StartProbe", {QVariant::fromValue(short(1))}}, {"WriteData", {}}, {"ShutDown", {}},
        {"Release", {}},
    };
    for (const auto &[method, arguments] : calls) {
        const QDBusMessage reply = intruder.callWithArgumentList(QDBus::Block, method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), "org.freedesktop.DBus.Error.AccessDenied");
    }
    QVERIFY(!QFile::exists(sav));

    // The owner's object was left as it was: its first Init and data file.
    QCOMPARE(mine.call("StartProbe", QVariant::fromValue(short(1))).errorMessage(),
             "The probe task has not been initialised: call Init first.");
    QCOMPARE(mine.call("Init", probes, "S01").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(mine.call("WriteData").type(), QDBusMessage::ReplyMessage);
    QVERIFY(QFile::exists(sav));
    QTRY_COMPARE(heard.texts, QStringList{"Data Complete!"});
    QTest::qWait(300);
    QCOMPARE(overheard.texts, QStringList());

    QCOMPARE(mine.call("Release").type(), QDBusMessage::ReplyMessage);
    QDBusInterface other(service, otherPath, interface, b);
    QCOMPARE(other.call("Release").type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!a.interface()->isServiceRegistered(service).value(), 10000);
    QDBusConnection::disconnectFromBus("tamblor-owner");
    QDBusConnection::disconnectFromBus("tamblor-other");
}

void TestTamblorBus::releasedWhileItsBoxIsOpen_data()
{
    QTest::addColumn<bool>("clientLeaves");
    QTest::newRow("Release") << false;
    QTest::newRow("client leaves the bus") << true;
}

// Init shows a box (a data file older than its probe file) and waits for it;
// meanwhile the owner releases the object or leaves the bus. The object ends
// only once the box has been answered, and the server goes on serving others.
void TestTamblorBus::releasedWhileItsBoxIsOpen()
{
    QFETCH(bool, clientLeaves);
    const QString service = "org.sorvanta.Tamblor";
    const QString interface = "org.sorvanta.Tamblor";
    // The owner's connection closes once nothing of this test holds it.
    std::optional<QDBusConnection> a(client("tamblor-boxed"));
    QDBusConnection b = client("tamblor-bystander");
    const QString path = create(*a);
    const QString otherPath = create(b);
    QVERIFY(!path.isEmpty() && !otherPath.isEmpty());

    const QString probes = writeProbes("boxed.csv");
    QFile old(file("boxed.sav"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older data");
    old.flush();
    old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    old.close();

    QDBusMessage initCall = QDBusMessage::createMethodCall(service, path, interface, "Init");
    initCall << probes << "S01";
    std::optional<QDBusPendingCall> init;
    if (clientLeaves)
        QVERIFY(a->send(initCall));
    else
        init = a->asyncCall(initCall, 60000);
    QCOMPARE(xdotool({"search", "--sync", "--onlyvisible", "--name", "^Tamblor$"}), 0);
    if (clientLeaves) {
        a.reset();
        QDBusConnection::disconnectFromBus("tamblor-boxed");
    } else {
        QDBusMessage release = QDBusMessage::createMethodCall(service, path, interface, "Release");
        QCOMPARE(a->call(release).type(), QDBusMessage::ReplyMessage);
    }

    // While the box waits, the object stays (refusing others) and the other
    // client's object is served.
    QDBusInterface other(service, otherPath, interface, b);
    QDBusInterface intruder(service, path, interface, b);
    QCOMPARE(other.call("Init", writeProbes("bystander.csv"), "S02").type(), QDBusMessage::ReplyMessage);
    QTest::qWait(300);
    QCOMPARE(intruder.call("ShutDown").errorName(), "org.freedesktop.DBus.Error.AccessDenied");

    // The box goes as the key goes down: the key is pressed apart from the
    // search, which would send the key's release to the gone window.
    QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Tamblor$", "windowfocus", "--sync"}), 0);
    QCOMPARE(xdotool({"key", "Return"}), 0);
    if (init) {
        init->waitForFinished();
        QVERIFY2(!init->isError(), qPrintable(init->error().message()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(intruder.call("ShutDown").errorName(), "org.freedesktop.DBus.Error.UnknownObject", 10000);
    QCOMPARE(other.call("WriteData").type(), QDBusMessage::ReplyMessage);
    QVERIFY(QFile::exists(file("bystander.sav")));
    QCOMPARE(other.call("Release").type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!b.interface()->isServiceRegistered(service).value(), 10000);
    init.reset();
    a.reset();
    QDBusConnection::disconnectFromBus("tamblor-boxed");
    QDBusConnection::disconnectFromBus("tamblor-bystander");
}

QTEST_MAIN(TestTamblorBus)
#include "tst_tamblorbus.moc"
