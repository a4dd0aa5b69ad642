// Stations that share one data folder, without station codes, write the same
// files: two real processes, 100 sessions each, must give 200 whole rows in
// every comma-separated file and 200 cases in the ".sav" (read back by
// PSPP as well), each session exactly once. A live holder of the lock is
// waited for and named.
#include "support/OutputFixture.h"
#include "support/SavReader.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"
#include "runner/output/DataFolderLock.h"

#include "platform/DialogService.h"

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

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

// One station: sessions into the shared root, the end of each under one
// hold of the lock, as the runner's session end holds it.
int station(const QString &root, const QString &name)
{
    platform::ScriptedDialogService dialogs; // a box here would be a failure
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    for (int i = 1; i <= SessionsPerStation; ++i) {
        output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout());
        s.DataRoot = root;
        s.ExperimentFolder = root;
        s.SubjectId = name + QString::number(i);
        output::PrepareDataFiles(s);
        QThread::usleep(QRandomGenerator::global()->bounded(2000));
        fixture.answers().setAnswer(1, 1, 1, i);
        fixture.answers().setTime(1, 1, 1, 500 + i);
        fixture.answers().setAnswer(1, 2, 1, QString(u"station "_s + name));
        fixture.reduceTitle();
        {
            const output::DataFolderLock hold(s.DataRoot, s.ExperimentTitle);
            output::WriteDataByQuestionnaire(s);
            output::WriteDataByVariable(s);
        }
        if (!dialogs.shown().isEmpty()) {
            qCritical("%s", qPrintable(dialogs.prompts().join(u'\n')));
            return 3;
        }
    }
    return 0;
}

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
    void liveHolderIsWaitedForAndNamed();
};

void tst_sharedfolder::twoStationsOneFolder()
{
    QTemporaryDir root;
    QList<QProcess *> stations;
    for (const QString &name : {u"A"_s, u"B"_s}) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SHARED_FOLDER_STATION"_s, root.path() + u'|' + name);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p->waitForStarted());
        stations.append(p);
    }
    for (QProcess *p : stations) {
        QVERIFY(p->waitForFinished(240000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }

    const QStringList expected = expectedSubjects();
    for (const QString &folder : {u"byquestionnaire"_s, u"byvariablename"_s}) {
        QStringList subjects = rowSubjects(root.filePath(u"data/"_s + folder + u"/Study.csv"_s));
        subjects.sort();
        QCOMPARE(subjects, expected);
        // The SPSS data texts: one identification line per session.
        QFile txt(root.filePath(u"data/"_s + folder + u"/Study.txt"_s));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QCOMPARE(txt.readAll().count("'C:\\studies\\Study.exp'"), qsizetype(expected.size()));
    }
    const QString savPath = root.filePath(u"data/byvariablename/Study.sav"_s);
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
    QVERIFY(!QFileInfo::exists(output::DataFolderLock::lockPath(root.path(), u"Study"_s)));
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
    auto restore = qScopeGuard([] { output::DataFolderLock::setWaitMs(30000); });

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

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("SHARED_FOLDER_STATION")) {
        QCoreApplication app(argc, argv);
        const QStringList args = qEnvironmentVariable("SHARED_FOLDER_STATION").split(u'|');
        return station(args.value(0), args.value(1));
    }
    QCoreApplication app(argc, argv);
    tst_sharedfolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedfolder.moc"
