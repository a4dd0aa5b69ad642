// The runner started from a lab's launcher script: `Sorvanta "<exp>,<subject>,<condition>"`
// must end by itself with an exit status on every path a command-line run
// can take, so that the script goes on. The real executable runs as a child
// process on a private X server; its message boxes and items are answered
// with real key presses.

#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using docfiles::DocumentKind;
using docfiles::DocumentSchema;

void createDocument(const QString &path, DocumentKind kind, const QList<QVariantMap> &rows)
{
    platform::Database db = platform::Database::create(path);
    db.createTable(kind == DocumentKind::Experiment ? DocumentSchema::ExperimentRow()
                                                    : DocumentSchema::QuestionnaireRow());
    db.createTable(DocumentSchema::DocumentInfoRow(kind));
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(DocumentSchema::rowTableName(), row);
    db.addRow(DocumentSchema::infoTableName(kind));
    db.commit();
}

QVariantMap entry(const char *file)
{
    return {{QStringLiteral("Position"), 1},
            {QStringLiteral("Condition"), QStringLiteral("1")},
            {QStringLiteral("File"), QString::fromLatin1(file)}};
}

QVariantMap scale(int number, const char *variable, const char *parameters = "(p5)", const char *omit = "none")
{
    return {{QStringLiteral("QuestionNumber"), number},
            {QStringLiteral("VariableName"), QString::fromLatin1(variable)},
            {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
            {QStringLiteral("QuestionWording"), QStringLiteral("How do you feel?")},
            {QStringLiteral("Parameters"), QString::fromLatin1(parameters)},
            {QStringLiteral("OmitConditions"), QString::fromLatin1(omit)}};
}

// A private X server for this test alone, so that tests run side by side.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        QElapsedTimer waited;
        waited.start();
        while (m_name.isEmpty() && waited.elapsed() < 10000 && m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(200);
            const QByteArray number = m_server.readAllStandardOutput().trimmed();
            if (!number.isEmpty())
                m_name = u':' + QString::fromLatin1(number);
        }
    }
    ~PrivateDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

struct RunResult
{
    bool ended = false;
    int status = -1;
    qint64 milliseconds = 0;
    QString errors; // what the runner wrote on standard error
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void runEndsWithItsStatus_data();
    void runEndsWithItsStatus();
    void refusedCodesEndWithStatusOne_data();
    void refusedCodesEndWithStatusOne();

private:
    // Starts the runner and runs the xdotool commands `keys` in turn (a bare
    // key name is pressed), one every 400 ms, until it ends.
    RunResult run(const QString &commandLine, const QByteArrayList &keys, int limitMs);
    QString csv(const QString &name) const;

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QString m_study;
    std::unique_ptr<PrivateDisplay> m_display;
};

void TestCommandLine::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("Xvfb and xdotool are needed (scripts/install-deps.sh)");
    m_display = std::make_unique<PrivateDisplay>();
    QVERIFY2(!m_display->name().isEmpty(), "the private X server did not start");
    m_study = m_home.filePath(QStringLiteral("study"));
    QVERIFY(QDir().mkpath(m_study));
    const auto at = [this](const char *name) { return QDir(m_study).filePath(QString::fromLatin1(name)); };
    createDocument(at("three.exp"), DocumentKind::Experiment, {entry("three.que")});
    createDocument(at("three.que"), DocumentKind::Questionnaire, {scale(1, "a"), scale(2, "b"), scale(3, "c")});
    createDocument(at("My Study.exp"), DocumentKind::Experiment, {entry("three.que")});
    createDocument(at("missing.exp"), DocumentKind::Experiment, {entry("nothere.que")});
    createDocument(at("badlist.exp"), DocumentKind::Experiment, {entry("badlist.que")});
    // A multiple-response item needs its number of options (p).
    QVariantMap noOptionCount = scale(1, "a", "(d1)");
    noOptionCount.insert(QStringLiteral("QuestionType"), QStringLiteral("Multiple Response"));
    createDocument(at("badlist.que"), DocumentKind::Questionnaire, {noOptionCount});
    createDocument(at("omitted.exp"), DocumentKind::Experiment, {entry("omitted.que")});
    createDocument(at("omitted.que"), DocumentKind::Questionnaire, {scale(1, "a", "(p5)", "(1)")});
}

RunResult TestCommandLine::run(const QString &commandLine, const QByteArrayList &keys, int limitMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), m_display->name());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess runner;
    runner.setProcessEnvironment(environment);
    runner.setWorkingDirectory(m_home.path());
    runner.setStandardOutputFile(QProcess::nullDevice());
    RunResult result;
    QElapsedTimer clock;
    clock.start();
    runner.start(QStringLiteral(SUITE_OUTPUT_DIR "/Sorvanta"), {commandLine});
    if (!runner.waitForStarted(10000))
        return result;
    // The participant and the experimenter answer whatever the runner shows.
    for (int turn = 0; clock.elapsed() < limitMs && !runner.waitForFinished(400); ++turn) {
        result.errors += QString::fromLocal8Bit(runner.readAllStandardError());
        QProcess press;
        press.setProcessEnvironment(environment);
        QStringList command = QString::fromLatin1(keys.at(turn % keys.size())).split(u' ');
        if (command.size() == 1)
            command.prepend(QStringLiteral("key"));
        press.start(QStringLiteral("xdotool"), command);
        press.waitForFinished(5000);
    }
    result.errors += QString::fromLocal8Bit(runner.readAllStandardError());
    result.milliseconds = clock.elapsed();
    result.ended = runner.state() == QProcess::NotRunning;
    if (result.ended)
        result.status = runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1;
    else {
        runner.kill();
        runner.waitForFinished(5000);
    }
    return result;
}

QString TestCommandLine::csv(const QString &name) const
{
    QFile file(QDir(m_study).filePath(QStringLiteral("data/byquestionnaire/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void TestCommandLine::runEndsWithItsStatus_data()
{
    QTest::addColumn<QString>("experiment");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("row");

    // Three rating items answered with "3".
    QTest::newRow("finished session") << "three.exp"
                                      << "1" << QByteArray("3") << true << "three.csv"
                                      << ",three,3,3,3";
    // A command line names its experiment in lower case, and the data files after it.
    QTest::newRow("data files named in lower case") << "My Study.exp"
                                                    << "1" << QByteArray("3") << true << "my_study.csv"
                                                    << ",three,3,3,3";
    // The only item is omitted for the condition: a session without items still ends as finished.
    QTest::newRow("only item omitted") << "omitted.exp"
                                       << "1" << QByteArray("Return") << true << "omitted.csv"
                                       << ",omitted,99";
    // Runs that report an error in their documents or files, answered with Enter.
    QTest::newRow("missing questionnaire") << "missing.exp"
                                           << "1" << QByteArray("Return") << false << QString() << QString();
    QTest::newRow("condition not in the experiment") << "three.exp"
                                                     << "9" << QByteArray("Return") << false << QString() << QString();
    QTest::newRow("bad parameter list") << "badlist.exp"
                                        << "1" << QByteArray("Return") << false << QString() << QString();
}

void TestCommandLine::runEndsWithItsStatus()
{
    QFETCH(QString, experiment);
    QFETCH(QString, condition);
    QFETCH(QByteArray, key);
    QFETCH(bool, finished);
    QFETCH(QString, dataFile);
    QFETCH(QString, row);

    const QString commandLine =
        u'"' + QDir(m_study).filePath(experiment) + u',' + QStringLiteral("S7") + u',' + condition + u'"';
    const RunResult result = run(commandLine, {key}, 20000);
    QVERIFY2(result.ended, qPrintable(QStringLiteral("still running after 20 s: ") + commandLine));
    if (finished)
        QCOMPARE(result.status, 0);
    else
        QVERIFY2(result.status > 0, qPrintable(QString::number(result.status)));
    if (!dataFile.isEmpty()) {
        const QString text = csv(dataFile);
        QVERIFY2(text.contains(QStringLiteral("S7,1,")) && text.endsWith(row),
                 qPrintable(text + QDir(QDir(m_study).filePath(QStringLiteral("data/byquestionnaire")))
                                       .entryList(QDir::Files)
                                       .join(u' ')));
    }
}

void TestCommandLine::refusedCodesEndWithStatusOne_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");
    QTest::newRow("tab in the subject") << QStringLiteral("S\t7") << QStringLiteral("1");
    QTest::newRow("line break in the subject") << QStringLiteral("S\n7") << QStringLiteral("1");
    QTest::newRow("DEL in the subject") << QStringLiteral("S\u007f7") << QStringLiteral("1");
    QTest::newRow("line separator in the subject") << QStringLiteral("S\u20287") << QStringLiteral("1");
    QTest::newRow("tab in the condition") << QStringLiteral("S7") << QStringLiteral("1\t2");
    QTest::newRow("no experiment named") << QStringLiteral("S7") << QStringLiteral("1");
}

void TestCommandLine::refusedCodesEndWithStatusOne()
{
    // The refusal box, then the main window for the experimenter; a launcher
    // that started the run learns that it did not start once the window is
    // closed (Ctrl+X in the main window, which has the keys once clicked or
    // given them by a window manager), and why on standard error.
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    const QString document = QString::fromLatin1(QTest::currentDataTag()) == u"no experiment named"
                                 ? QDir(m_study).filePath(QStringLiteral("three.txt"))
                                 : QDir(m_study).filePath(QStringLiteral("three.exp"));
    const RunResult result =
        run(document + u',' + subject + u',' + condition,
            {"Return", "search --onlyvisible --name ^Sorvanta$ windowfocus --sync key ctrl+x"}, 20000);
    QVERIFY2(result.ended, "still running after 20 s");
    QCOMPARE(result.status, 1);
    QVERIFY2(result.errors.contains(QStringLiteral("the run named on the command line did not start")),
             qPrintable(result.errors));
    QVERIFY(csv(QStringLiteral("three.csv")).isEmpty() ||
            !csv(QStringLiteral("three.csv")).contains(QStringLiteral("S\t7")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
