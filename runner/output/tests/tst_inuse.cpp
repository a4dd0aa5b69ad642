// A data file that another program holds: the message names it, and the
// session's lines for the files of that writer are not written.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QTest>

using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

const QString InUse = u". File is currently open or in use by another program"_s;

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &f : QDir(folder).entryList(QDir::Files))
        files.insert(f, OutputFixture::read(QDir(folder).filePath(f)));
    return files;
}

} // namespace

class tst_inuse : public QObject
{
    Q_OBJECT

private slots:
    void heldFile_data();
    void heldFile();
    void heldSyntaxLeavesANewCsvWithoutHeader();
};

void tst_inuse::heldFile_data()
{
    QTest::addColumn<QString>("writer"); // start, byquestionnaire, byvariable
    QTest::addColumn<QString>("held");   // file name the system refuses
    QTest::addColumn<int>("refusals");   // how many opens are refused
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("unchanged"); // files (folder/name) that keep their bytes

    QTest::newRow("session start, csv") << u"start"_s << u"StudyB.csv"_s << 99
                                        << QStringList{u"Can't write data to StudyB.csv"_s + InUse + u"."_s}
                                        << QStringList{u"byquestionnaire/StudyB.csv"_s,
                                                       u"byquestionnaire/StudyB.sps"_s};
    QTest::newRow("session start, csv held on its second open")
        << u"start"_s << u"StudyB.csv"_s << -1 << QStringList{u"Can't write data to StudyB.csv"_s + InUse}
        << QStringList{u"byquestionnaire/StudyB.csv"_s, u"byquestionnaire/StudyB.sps"_s};
    QTest::newRow("session start, sps: preparation ends there")
        << u"start"_s << u"StudyB.sps"_s << 99 << QStringList{u"Can't write data to StudyB.sps"_s + InUse}
        << QStringList{u"byquestionnaire/StudyB.sps"_s, u"byquestionnaire/StudyB.csv"_s};
    QTest::newRow("session end, by-questionnaire txt")
        << u"byquestionnaire"_s << u"StudyB.txt"_s << 99
        << QStringList{u"Can't write data to StudyB.txt"_s + InUse + u"."_s}
        << QStringList{u"byquestionnaire/StudyB.txt"_s, u"byquestionnaire/StudyB.csv"_s};
    QTest::newRow("session end, by-questionnaire csv")
        << u"byquestionnaire"_s << u"StudyB.csv"_s << 99
        << QStringList{u"Can't write data to StudyB.csv"_s + InUse + u"."_s}
        << QStringList{u"byquestionnaire/StudyB.txt"_s, u"byquestionnaire/StudyB.csv"_s};
    QTest::newRow("session end, by-variable txt")
        << u"byvariable"_s << u"StudyB.txt"_s << 99 << QStringList{u"Can't write data to StudyB.txt"_s + InUse + u"."_s}
        << QStringList{u"byvariablename/StudyB.txt"_s};
    QTest::newRow("session end, by-variable csv: told twice, syntax kept")
        << u"byvariable"_s << u"StudyB.csv"_s << 99
        << QStringList(2, u"Can't write data to StudyB.csv"_s + InUse + u"."_s)
        << QStringList{u"byvariablename/StudyB.txt"_s, u"byvariablename/StudyB.csv"_s, u"byvariablename/StudyB.sps"_s};
}

void tst_inuse::heldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, held);
    QFETCH(int, refusals);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, unchanged);

    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    const QList<std::pair<QString, QList<ItemSpec>>> layout{{u"q.que"_s, {{u"age"_s, u"DR"_s, 0}}}};
    auto session = [&](const QString &subject) {
        output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout);
        s.StationCode = u"B  "_s;
        s.SubjectId = subject;
        output::PrepareDataFiles(s);
        fixture.answers().setAnswer(1, 1, 1, 20);
        fixture.answers().setTime(1, 1, 1, 700);
        fixture.reduceTitle();
        output::WriteDataByQuestionnaire(s);
        output::WriteDataByVariable(s);
    };
    session(u"1"_s);
    QVERIFY(dialogs.shown().isEmpty());
    const auto before = snapshot(fixture.byQuestionnaire());
    const auto beforeVariable = snapshot(fixture.byVariable());

    // The refusal: every open of the held file, or (refusals -1) only its second.
    int opens = 0;
    bool holding = true;
    const QString folder = writer == u"byvariable"_s ? fixture.byVariable() : fixture.byQuestionnaire();
    platform::ScopedFileRefusal refusal([&](const QString &path, platform::FileAccess::Mode) {
        if (!holding || path != QDir(folder).filePath(held))
            return false;
        ++opens;
        return refusals < 0 ? opens == 2 : opens <= refusals;
    });
    output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout);
    s.StationCode = u"B  "_s;
    s.SubjectId = u"2"_s;
    fixture.answers().setAnswer(1, 1, 1, 31);
    if (writer == u"start"_s) {
        output::PrepareDataFiles(s);
    } else {
        fixture.reduceTitle();
        if (writer == u"byquestionnaire"_s)
            output::WriteDataByQuestionnaire(s);
        else
            output::WriteDataByVariable(s);
    }

    QCOMPARE(dialogs.prompts(), messages);
    for (const auto &shown : dialogs.shown())
        QCOMPARE(shown.flags, int(platform::Msg::Information));
    for (const QString &file : unchanged) {
        const auto &was = file.startsWith(u"byq"_s) ? before : beforeVariable;
        QCOMPARE(OutputFixture::read(fixture.root() + u"/data/"_s + file), was.value(file.section(u'/', 1)));
    }
    if (writer != u"start"_s)
        return;
    // The session start always comes back to the experiment folder.
    QCOMPARE(QDir::currentPath(), s.ExperimentFolder);
    // Once the other program lets go, this session's rows still begin lines of their own.
    holding = false;
    fixture.reduceTitle();
    output::WriteDataByQuestionnaire(s);
    output::WriteDataByVariable(s);
    for (const QString &csv : {fixture.byQuestionnaire(), fixture.byVariable()}) {
        const QList<QByteArray> lines = OutputFixture::read(csv + u"/StudyB.csv"_s).split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith("1,1,"));
        QVERIFY(lines[2].startsWith("2,1,"));
    }
}

// The header names the columns of the syntax that could not be written: a
// first session whose ".sps" is held gets none.
void tst_inuse::heldSyntaxLeavesANewCsvWithoutHeader()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    platform::ScopedFileRefusal refusal([&](const QString &path, platform::FileAccess::Mode) {
        return path == QDir(fixture.byQuestionnaire()).filePath(u"Study.sps"_s);
    });
    output::DataSession &s = fixture.startSession(u"Study.exp"_s, {{u"q.que"_s, {{u"age"_s, u"DR"_s, 0}}}});
    output::PrepareDataFiles(s);
    QCOMPARE(dialogs.prompts(), QStringList{u"Can't write data to Study.sps"_s + InUse});
    QVERIFY(!OutputFixture::read(fixture.byQuestionnaire() + u"/Study.csv"_s).contains("Subject"));
    QCOMPARE(QDir::currentPath(), s.ExperimentFolder);
}

QTEST_GUILESS_MAIN(tst_inuse)
#include "tst_inuse.moc"
