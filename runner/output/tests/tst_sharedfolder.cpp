// Stations that share one data folder, without station codes, write the same
// files: two real runners, 100 sessions each (started from the command line
// with both codes, the items ending on their time limit), must give 200
// whole rows in every comma-separated file and 200 cases in the ".sav"
// (read back by PSPP as well), each session exactly once. A live holder of
// the lock is waited for and named.
#include "support/OutputFixture.h"
#include "support/SavReader.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"
#include "runner/output/DataFolderLock.h"

#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"
#include "platform/DialogService.h"

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

constexpr int SessionsPerStation = 100;

const QList<std::pair<QString, QList<ItemSpec>>> &layout()
{
    static const QList<std::pair<QString, QList<ItemSpec>>> spec{
        {u"q.que"_s, {{u"age"_s, u"DR"_s, 0}, {u"why"_s, u"D"_s, 1}}}};
    return spec;
}

// The experiment both stations run: one questionnaire of two (or more)
// rating scales that end on their time limit, without the time-out's message.
void createStudy(const QString &folder, int items = 2)
{
    using docfiles::DocumentKind;
    using docfiles::DocumentSchema;
    platform::Database experiment = platform::Database::create(folder + u"/study.exp"_s);
    experiment.createTable(DocumentSchema::ExperimentRow());
    experiment.createTable(DocumentSchema::DocumentInfoRow(DocumentKind::Experiment));
    experiment.addRow(DocumentSchema::rowTableName(),
                      QVariantMap{{u"Position"_s, 1}, {u"Condition"_s, u"1"_s}, {u"File"_s, u"rate.que"_s}});
    experiment.addRow(DocumentSchema::infoTableName(DocumentKind::Experiment));
    platform::Database questionnaire = platform::Database::create(folder + u"/rate.que"_s);
    questionnaire.createTable(DocumentSchema::QuestionnaireRow());
    questionnaire.createTable(DocumentSchema::DocumentInfoRow(DocumentKind::Questionnaire));
    for (int i = 1; i <= items; ++i)
        questionnaire.addRow(DocumentSchema::rowTableName(),
                             QVariantMap{{u"QuestionNumber"_s, i},
                                         {u"VariableName"_s, QString(u"r"_s + QString::number(i))},
                                         {u"QuestionType"_s, u"Scale Response"_s},
                                         {u"QuestionWording"_s, u"How?"_s},
                                         {u"Parameters"_s, u"(p7)(d0.02)"_s},
                                         {u"WriteRT"_s, true}});
    questionnaire.addRow(DocumentSchema::infoTableName(DocumentKind::Questionnaire));
    QFile messages(folder + u"/substitute.txt"_s);
    if (messages.open(QIODevice::WriteOnly))
        messages.write("102,\"\"\r\n");
}

// One station: the real runner, one process per session, one after the other.
class Station
{
public:
    Station(const QString &folder, const QString &name, const QString &home, int sessions = SessionsPerStation)
        : m_folder(folder), m_name(name), m_sessions(sessions)
    {
        QDir(home).mkpath(u"runtime"_s);
        QFile::setPermissions(home + u"/runtime"_s,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home + u"/share"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, home + u"/runtime"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_next = QObject::connect(&m_process, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || code != 0)
                m_failures.append(m_name + QString::number(m_session) + u": exit "_s + QString::number(code));
            startNext();
        });
    }
    // A runner that never ends (stopped on a box) is ended with the test.
    ~Station()
    {
        QObject::disconnect(m_next);
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    void startNext()
    {
        if (m_session == m_sessions) {
            m_done = true;
            return;
        }
        ++m_session;
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(SUITE_OUTPUT_DIR "/Sorvanta"),
                        {m_folder + u"/study.exp,"_s + m_name + QString::number(m_session) + u",1"_s});
    }
    bool done() const { return m_done; }
    const QStringList &failures() const { return m_failures; }

private:
    QString m_folder;
    QString m_name;
    int m_sessions;
    QProcess m_process;
    QMetaObject::Connection m_next;
    int m_session = 0;
    bool m_done = false;
    QStringList m_failures;
};

// The subjects of a comma-separated file's rows, after checking that every
// line is whole.
QStringList rowSubjects(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {u"<missing>"_s};
    QList<QByteArray> lines = file.readAll().split('\n');
    const qsizetype fields = lines.first().count(',');
    QStringList subjects;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        else if (i + 1 < lines.size())
            return {u"<line without CR>"_s};
        if (line.count(',') != fields)
            return {u"<torn or glued line: "_s + QString::fromLatin1(line) + u">"_s};
        subjects.append(QString::fromLatin1(line.left(line.indexOf(','))));
    }
    return subjects;
}

QStringList expectedSubjects()
{
    QStringList subjects;
    for (const QString &name : {u"A"_s, u"B"_s})
        for (int i = 1; i <= SessionsPerStation; ++i)
            subjects.append(name + QString::number(i));
    subjects.sort();
    return subjects;
}

// Answers each box with what the test decides at that moment.
class AnsweringDialogs final : public platform::DialogService
{
public:
    std::function<int()> answer;
    QStringList prompts;
    QList<int> flags;

    int MsgBox(const QString &prompt, int boxFlags, const QString &) override
    {
        prompts.append(prompt);
        flags.append(boxFlags);
        return answer();
    }
    QString InputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetExistingFolder(const QString &, const QString &) override { return {}; }
};

} // namespace

class tst_sharedfolder : public QObject
{
    Q_OBJECT

private slots:
    void twoStationsOneFolder();
    void twoStationsOneWorkbook();
    void liveHolderIsWaitedForAndNamed();
};

void tst_sharedfolder::twoStationsOneFolder()
{
    QTemporaryDir root;
    createStudy(root.path());
    Station a(root.path(), u"A"_s, root.filePath(u"station-a"_s));
    Station b(root.path(), u"B"_s, root.filePath(u"station-b"_s));
    a.startNext();
    b.startNext();
    QTRY_VERIFY_WITH_TIMEOUT(a.done() && b.done(), 240000);
    QCOMPARE(a.failures() + b.failures(), QStringList());

    const QStringList expected = expectedSubjects();
    for (const QString &folder : {u"byquestionnaire"_s, u"byvariablename"_s}) {
        QStringList subjects = rowSubjects(root.filePath(u"data/"_s + folder + u"/study.csv"_s));
        subjects.sort();
        QVERIFY2(subjects.size() == expected.size(), qPrintable(folder + u": "_s + subjects.first()));
        QCOMPARE(subjects, expected);
        // The SPSS data texts: one identification line per session.
        QFile txt(root.filePath(u"data/"_s + folder + u"/study.txt"_s));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QCOMPARE(txt.readAll().count("study.exp','default.svp'"), qsizetype(expected.size()));
    }
    const QString savPath = root.filePath(u"data/byvariablename/study.sav"_s);
    const SavFile sav = ReadSav(savPath);
    QVERIFY(sav.ok);
    QStringList cases;
    for (int row = 0; row < sav.rows.size(); ++row)
        cases.append(sav.value(row, u"Subject"_s).toString().trimmed());
    cases.sort();
    QCOMPARE(cases, expected);

    const QString pspp = QStandardPaths::findExecutable(u"pspp-convert"_s);
    if (pspp.isEmpty())
        QSKIP("PSPP is not installed (scripts/install-deps.sh installs it)");
    const QString converted = root.filePath(u"cases.csv"_s);
    QCOMPARE(QProcess::execute(pspp, {savPath, converted}), 0);
    QFile csv(converted);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().trimmed().split('\n').size(), qsizetype(expected.size()) + 1);
    QVERIFY(!QFileInfo::exists(output::DataFolderLock::lockPath(root.path(), u"study"_s)));
}

// Both stations run sessions with the response workbook at the same time:
// neither keeps the other from loading it (a station that could not would
// stop on the load message and never end), every session takes the
// workbook's skip and gets its report copy.
void tst_sharedfolder::twoStationsOneWorkbook()
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir root;
    createStudy(root.path(), 3);
    // Made in Calc: r1 skips to r3 by a formula on the subject code the
    // session writes.
    const QString spec = uR"JSON({"%1": [["Scores", {"A1": "Subject", "A2": "r1",
      "C2": "=IF(LEN(B1)>0;\u0022r3\u0022;\u0022None\u0022)"}]]})JSON"_s;
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    maker.start(u"/usr/bin/python3"_s,
                {QStringLiteral(SUITE_SOURCE_DIR "/runner/output/tests/data/make_response_workbook.py"),
                 spec.arg(root.filePath(u"responses.xls"_s))});
    QVERIFY(maker.waitForFinished(90000) && maker.exitCode() == 0);
    constexpr int Sessions = 3;
    Station a(root.path(), u"A"_s, root.filePath(u"station-a"_s), Sessions);
    Station b(root.path(), u"B"_s, root.filePath(u"station-b"_s), Sessions);
    a.startNext();
    b.startNext();
    QTRY_VERIFY_WITH_TIMEOUT(a.done() && b.done(), 60000);
    QCOMPARE(a.failures() + b.failures(), QStringList());

    QStringList subjects = rowSubjects(root.filePath(u"data/byquestionnaire/study.csv"_s));
    subjects.sort();
    QCOMPARE(subjects, (QStringList{u"A1"_s, u"A2"_s, u"A3"_s, u"B1"_s, u"B2"_s, u"B3"_s}));
    // Every session went from r1 to r3, as the workbook said.
    QFile order(root.filePath(u"data/byquestionnaire/question_order.csv"_s));
    QVERIFY(order.open(QIODevice::ReadOnly));
    QStringList paths;
    for (const QByteArray &line : order.readAll().split('\n'))
        if (line.count(',') > 3)
            paths.append(
                QString::fromLatin1(line.left(line.indexOf(',')) + line.mid(line.lastIndexOf(".que,") + 4).trimmed()));
    paths.sort();
    QCOMPARE(paths,
             (QStringList{u"A1,r1,r3"_s, u"A2,r1,r3"_s, u"A3,r1,r3"_s, u"B1,r1,r3"_s, u"B2,r1,r3"_s, u"B3,r1,r3"_s}));

    // The report copies, read back by Calc.
    const QDir reports(root.filePath(u"data/reports"_s));
    QStringList copies = reports.entryList({u"*.xls"_s}, QDir::Files, QDir::Name);
    QCOMPARE(copies, (QStringList{u"!currentsession.xls"_s, u"A1.xls"_s, u"A2.xls"_s, u"A3.xls"_s, u"B1.xls"_s,
                                  u"B2.xls"_s, u"B3.xls"_s}));
    QTemporaryDir converted;
    QStringList arguments{u"-env:UserInstallation="_s +
                              QUrl::fromLocalFile(converted.filePath(u"profile"_s)).toString(),
                          u"--headless"_s,
                          u"--convert-to"_s,
                          u"csv"_s,
                          u"--outdir"_s,
                          converted.path()};
    for (const QString &copy : copies)
        arguments.append(reports.filePath(copy));
    QCOMPARE(QProcess::execute(office, arguments), 0);
    for (const QString &subject : subjects) {
        QFile rows(converted.filePath(subject + u".csv"_s));
        QVERIFY2(rows.open(QIODevice::ReadOnly), qPrintable(subject));
        const QList<QByteArray> cells = rows.readAll().split('\n');
        QVERIFY(cells.size() >= 3);
        QCOMPARE(cells.at(0).trimmed(), "Subject," + subject.toLatin1() + ",");
        QVERIFY2(cells.at(1).startsWith("r1,") && cells.at(1).trimmed().endsWith(",r3"), cells.at(1).constData());
    }
}

// Another station holds the lock (and lives): the writer waits, then a box
// names the holder; OK waits again, and once it lets go the session is written.
void tst_sharedfolder::liveHolderIsWaitedForAndNamed()
{
    AnsweringDialogs dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    QVERIFY(QDir(fixture.root()).mkpath(u"data"_s));
    auto held = std::make_unique<QLockFile>(output::DataFolderLock::lockPath(fixture.root(), u"Study"_s));
    QVERIFY(held->tryLock(0));
    output::DataFolderLock::setWaitMs(200);
    auto restore = qScopeGuard([] { output::DataFolderLock::setWaitMs(10000); });

    // OK twice; the other station lets go while the second box is up.
    dialogs.answer = [&] {
        if (dialogs.prompts.size() == 2)
            held.reset();
        return int(platform::Msg::Ok);
    };
    output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout());
    output::PrepareDataFiles(s);
    QCOMPARE(dialogs.prompts.size(), 2);
    const QString prompt = dialogs.prompts.first();
    QVERIFY2(prompt.startsWith(u"The data files of Study in "_s), qPrintable(prompt));
    QVERIFY2(prompt.contains(u"being written by process "_s + QString::number(QCoreApplication::applicationPid())),
             qPrintable(prompt));
    QCOMPARE(dialogs.flags.first() & 0x0f, int(platform::Msg::OkCancel));
    QVERIFY(QFileInfo(fixture.byQuestionnaire() + u"/Study.csv"_s).size() > 0);
    QVERIFY(!QFileInfo::exists(output::DataFolderLock::lockPath(fixture.root(), u"Study"_s)));
}

QTEST_GUILESS_MAIN(tst_sharedfolder)

#include "tst_sharedfolder.moc"
