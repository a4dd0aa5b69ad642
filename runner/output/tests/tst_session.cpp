// The data output as the engine calls it: the layout built from real
// questionnaire files into the session state, and a session's answers
// written to every data file, "vertical.mdb" included.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"
#include "support/SavReader.h"

#include "runner/output/SessionDataOutput.h"

#include "runner/engine/SessionState.h"

#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QTest>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

struct Row
{
    Row() = default;
    Row(const QString &t, const QString &n, const QString &p = QStringLiteral("none"), int text = 1, bool data = true,
        bool rt = false)
        : type(t), name(n), parameters(p), writeText(text), writeData(data), writeRT(rt)
    {
    }
    QString type;
    QString name;
    QString parameters;
    int writeText = 1; // 1 number, 2 text, 3 neither
    bool writeData = true;
    bool writeRT = false;
};

void writeQuestionnaire(const QString &path, const QList<Row> &rows)
{
    platform::Database db = platform::Database::create(path);
    db.execute(u"CREATE TABLE Table1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, QuestionNumber REAL, VariableName TEXT, "
               u"QuestionType TEXT, Parameters TEXT, WriteData INTEGER, WriteRT INTEGER, WriteText INTEGER)"_s);
    // Stored out of order: the layout follows the question numbers.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const Row &r = rows[i];
        db.execute(u"INSERT INTO Table1 (QuestionNumber, VariableName, QuestionType, Parameters, WriteData, WriteRT, "
                   u"WriteText) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                   QVariantList{i + 1, QString(u"  "_s + r.name + u" "_s), r.type, r.parameters, r.writeData ? -1 : 0,
                                r.writeRT ? -1 : 0, r.writeText});
    }
}

QStringList columnNames(int q, int item)
{
    QStringList names;
    const output::DataLayout &layout = output::SessionDataOutput::Layout();
    for (int c = 1; c <= Session().ColumnsPerItem(q, item).toInt(); ++c)
        names.append(layout.column(q, item, c).ColumnName);
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Row)

class tst_session : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutOfItemTypes_data();
    void layoutOfItemTypes();
    void ratingWithoutListingKeepsTheLayout();
    void questionnaireNamedByFullPath();
    void wholeSession();
    void cancelledSpssFileLeavesTheRest();

private:
    // An experiment of the questionnaires, as the reader leaves the state.
    void readExperiment(const QList<QList<Row>> &questionnaires);

    std::unique_ptr<OutputFixture> m_fixture;
    std::unique_ptr<output::SessionDataOutput> m_output;
    platform::ScriptedDialogService m_dialogs;
};

void tst_session::init()
{
    m_fixture = std::make_unique<OutputFixture>();
    m_output = std::make_unique<output::SessionDataOutput>();
    DataOutputServices::setInstance(m_output.get());
    m_dialogs.clear();
    platform::DialogService::setInstance(&m_dialogs);
    Session().reset();
}

void tst_session::cleanup()
{
    ResetSession();
    platform::DialogService::setInstance(nullptr);
    DataOutputServices::setInstance(nullptr);
    m_output.reset();
    m_fixture.reset();
}

void tst_session::readExperiment(const QList<QList<Row>> &questionnaires)
{
    SessionState &s = Session();
    const QString folder = m_fixture->root() + u"/experiment"_s;
    s.Identity.ExperimentFolder = folder;
    s.Identity.ExperimentTitle = u"Lab Study.exp"_s;
    s.Identity.ExperimentPath = folder + u"/Lab Study.exp"_s;
    s.Identity.DataRoot = m_fixture->root();
    s.Identity.SubjectId = u"42"_s;
    s.Identity.ConditionCode = u"2"_s;
    s.MissingValueCode = u"99"_s;
    s.QuestionnaireList = QStringList{QString()};
    s.ThoughtVariableNames = QStringList{QString()};
    s.ThoughtVariableSizes = QList<qint16>{0};
    s.MaxItemCount = 1;
    s.MaxColumnCount = 12;
    for (int q = 0; q < questionnaires.size(); ++q) {
        const QString file = u"Q"_s + QString::number(q + 1) + u".que"_s;
        writeQuestionnaire(folder + u'/' + file, questionnaires[q]);
        s.QuestionnaireList.append(file);
        s.MaxItemCount = qint16(qMax<int>(s.MaxItemCount, int(questionnaires[q].size())));
        for (const Row &r : questionnaires[q]) {
            if (r.type == u"Thought Listing"_s) {
                ++s.ThoughtVariableCount;
                s.ThoughtVariableNames.append(r.name);
                s.ThoughtVariableSizes.append(qint16(QString(r.parameters).remove(u"(n"_s).remove(u')').toInt()));
            }
        }
    }
    s.QuestionnaireCount = qint16(questionnaires.size());
    s.ItemsPerQuestionnaire = QList<qint16>(s.QuestionnaireCount + 1, 0);
    s.ColumnsPerItem.allocate(s.QuestionnaireCount, s.MaxItemCount);
    s.Responses.allocate(s.QuestionnaireCount, s.MaxItemCount, s.MaxColumnCount);
    s.ResponseTimes.allocate(s.QuestionnaireCount, s.MaxItemCount, s.MaxColumnCount);
    QDir::setCurrent(folder);
}

void tst_session::layoutOfItemTypes_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("thought listing of 12")
        << Row{u"Thought Listing"_s, u"tl"_s, u"(n12)"_s}
        << QStringList{u"tl_01"_s, u"tl_02"_s, u"tl_03"_s, u"tl_04"_s, u"tl_05"_s, u"tl_06"_s,
                       u"tl_07"_s, u"tl_08"_s, u"tl_09"_s, u"tl_10"_s, u"tl_11"_s, u"tl_12"_s};
    QTest::newRow("thought listing without n") << Row{u"Recall List"_s, u"rl"_s, u"none"_s} << QStringList{};
    QTest::newRow("multiple response 1-1")
        << Row{u"Multiple Response"_s, u"m"_s, u"(r1-1, p4)"_s} << QStringList{u"m"_s};
    QTest::newRow("multiple response 1-3 of 4") << Row{u"Multiple Response"_s, u"m"_s, u"(r1-3, p4)"_s}
                                                << QStringList{u"m_01"_s, u"m_02"_s, u"m_03"_s, u"m_04"_s};
    QTest::newRow("ranking of 2") << Row{u"Ranking"_s, u"rk"_s, u"( P2 )"_s} << QStringList{u"rk_01"_s, u"rk_02"_s};
    QTest::newRow("custom without v") << Row{u"Custom"_s, u"c"_s, u"prog.exe"_s} << QStringList{u"c"_s};
    QTest::newRow("custom of 3") << Row{u"Custom"_s, u"c"_s, u"prog.exe(v3)"_s}
                                 << QStringList{u"c_01"_s, u"c_02"_s, u"c_03"_s};
    QTest::newRow("voice response p0") << Row{u"Voice Response"_s, u"vr"_s, u"(p0)"_s} << QStringList{u"vr"_s};
    QTest::newRow("voice response p2") << Row{u"Voice Response"_s, u"vr"_s, u"(p2)"_s}
                                       << QStringList{u"vr"_s, u"vr_k"_s};
    QTest::newRow("a type in lower case is any other type")
        << Row{u"thought listing"_s, u"tl"_s, u"(n5)"_s} << QStringList{u"tl"_s};
    QTest::newRow("rating of a listing named in another case") << Row{u"Thought Rating"_s, u"rate"_s, u"(qLISTING)"_s}
                                                               << QStringList{u"rate_01"_s, u"rate_02"_s, u"rate_03"_s};
}

void tst_session::layoutOfItemTypes()
{
    QFETCH(Row, row);
    QFETCH(QStringList, columns);
    row.writeText = 2;
    row.writeRT = true;
    readExperiment({{Row{u"Thought Listing"_s, u"Listing"_s, u"(n3)"_s}}, {Row{u"Scale Response"_s, u"first"_s}, row}});

    DataOutputServices::instance().BuildDataLayout();

    QCOMPARE(m_dialogs.prompts(), QStringList());
    QCOMPARE(Session().ItemsPerQuestionnaire[2], qint16(2));
    QCOMPARE(columnNames(2, 1), QStringList{u"first"_s});
    QCOMPARE(columnNames(2, 2), columns);
    for (int c = 1; c <= columns.size(); ++c) {
        const output::DataColumn &column = output::SessionDataOutput::Layout().column(2, 2, c);
        QVERIFY(column.WriteData && column.WriteRT);
        QCOMPARE(column.TextFlag, qint16(1));
    }
}

void tst_session::ratingWithoutListingKeepsTheLayout()
{
    readExperiment({{Row{u"Scale Response"_s, u"a"_s}, Row{u"Thought Rating"_s, u"rate"_s, u"(qnowhere)"_s},
                     Row{u"Scale Response"_s, u"b"_s}},
                    {Row{u"Scale Response"_s, u"c"_s}}});

    DataOutputServices::instance().BuildDataLayout();

    QCOMPARE(m_dialogs.prompts(),
             QStringList{u"In questionnaire Q1.que, the variable nowhere is identified in a 'thought rating' item.  "
                         u"This variable was not found in any of the questionnaires.  This error will cause Sorvanta "
                         u"to stop running when the item is reached."_s});
    QCOMPARE(m_dialogs.shown().front().icon(), int(platform::Msg::Critical));
    // The rating keeps one column; the items after it, and the later
    // questionnaires, keep theirs.
    QCOMPARE(Session().ItemsPerQuestionnaire, (QList<qint16>{0, 3, 1}));
    QCOMPARE(columnNames(1, 2), QStringList{u"rate"_s});
    QCOMPARE(columnNames(1, 3), QStringList{u"b"_s});
    QCOMPARE(columnNames(2, 1), QStringList{u"c"_s});
}

// An experiment may name a questionnaire by its full path; the layout reads
// the same file as the experiment reader.
void tst_session::questionnaireNamedByFullPath()
{
    readExperiment({{Row{u"Scale Response"_s, u"age"_s}}});
    const QString elsewhere = m_fixture->root() + u"/other/Q1.que"_s;
    QDir().mkpath(m_fixture->root() + u"/other"_s);
    QVERIFY(QFile::rename(Session().Identity.ExperimentFolder + u"/Q1.que"_s, elsewhere));
    Session().QuestionnaireList[1] = elsewhere;

    DataOutputServices::instance().BuildDataLayout();

    QCOMPARE(Session().ItemsPerQuestionnaire[1], qint16(1));
    QCOMPARE(columnNames(1, 1), QStringList{u"age"_s});
}

void tst_session::wholeSession()
{
    readExperiment({{Row{u"Scale Response"_s, u"age"_s, u"none"_s, 1, true, true},
                     Row{u"Multiple Response"_s, u"pick"_s, u"(p2)"_s, 2, true, false},
                     Row{u"Scale Response"_s, u"rtonly"_s, u"none"_s, 1, false, true},
                     Row{u"Instructions"_s, u"intro"_s, u"none"_s, 3, false, false}}});
    QDir().mkpath(m_fixture->byVariable());
    {
        // The researcher's file, named in another letter case than the runner's "vertical.mdb".
        platform::Database vertical = platform::Database::create(m_fixture->byVariable() + u"/Vertical.mdb"_s);
        vertical.execute(u"CREATE TABLE Vertical (ID INTEGER PRIMARY KEY AUTOINCREMENT, Subject TEXT, Condition TEXT, "
                         u"Variable TEXT, Value TEXT)"_s);
    }
    DataOutputServices &services = DataOutputServices::instance();
    services.BuildDataLayout();
    services.PrepareDataFiles();
    QCOMPARE(QDir::currentPath(), Session().Identity.ExperimentFolder);

    // What the item windows store, one of them with fewer columns than built.
    SessionState &s = Session();
    s.Responses(1, 1, 1) = 30;
    s.ResponseTimes(1, 1, 1) = 1500;
    s.Responses(1, 2, 1) = u"red"_s;
    s.ResponseTimes(1, 3, 1) = 420;
    s.Identity.ExperimentTitle = u"Lab_Study"_s;
    // The records name the preference file of the session start's full load,
    // not one chosen since.
    s.LoadedPreferenceFile = u"lab.svp"_s;
    s.CurrentPreferenceFile = u"chosen later.svp"_s;
    services.WriteDataByQuestionnaire();
    QCOMPARE(QDir::currentPath(), m_fixture->byQuestionnaire());
    services.WriteDataByVariable();
    QCOMPARE(QDir::currentPath(), m_fixture->byVariable());
    QVERIFY(m_dialogs.shown().isEmpty());

    QCOMPARE(OutputFixture::read(m_fixture->byQuestionnaire() + u"/Lab_Study.csv"_s).split('\n').first(),
             QByteArray("Subject,Cond,Exper,Inifile,Date,Time,que1,age,pick_01,pick_02,tage,trtonly\r"));
    QVERIFY(OutputFixture::read(m_fixture->byVariable() + u"/Lab_Study.txt"_s)
                .endsWith("\r\n30,'red','99'\r\n1500,420\r\n"));
    QCOMPARE(output::SessionDataOutput::Variables().size(), 5);

    const SavFile sav = ReadSav(m_fixture->byVariable() + u"/Lab_Study.sav"_s);
    QCOMPARE(sav.names().mid(6), (QStringList{u"age"_s, u"pick_01"_s, u"pick_02"_s, u"tage"_s, u"trtonly"_s}));
    QCOMPARE(sav.value(0, u"age"_s), QVariant(30.0));
    QCOMPARE(sav.value(0, u"IniFile"_s), QVariant(u"lab.svp"_s));
    QVERIFY(OutputFixture::read(m_fixture->byQuestionnaire() + u"/Lab_Study.csv"_s).contains(",lab.svp,"));
    QVERIFY(OutputFixture::read(m_fixture->byVariable() + u"/Lab_Study.txt"_s).contains("','lab.svp','"));

    platform::Database vertical = platform::Database::open(m_fixture->byVariable() + u"/Vertical.mdb"_s);
    platform::Recordset rows =
        vertical.query(u"SELECT Subject, Condition, Variable, Value FROM Vertical ORDER BY ID"_s);
    QStringList got;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        got.append(QStringList{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                               rows.value(3).toString()}
                       .join(u'|'));
    QCOMPARE(got, (QStringList{u"42|2|age|30"_s, u"?|?|?|?"_s, u"42|2|pick_01|red"_s, u"42|2|pick_02|99"_s,
                               u"42|2|trtonly|420"_s}));

    // The end of the session clears the tables of the data output.
    ResetSession();
    QVERIFY(output::SessionDataOutput::Variables().isEmpty());
    QCOMPARE(output::SessionDataOutput::Layout().QuestionnaireCount(), 0);
}

// Cancel in the SPSS retry box: that file is left out and everything after
// it is still written.
void tst_session::cancelledSpssFileLeavesTheRest()
{
    readExperiment({{Row{u"Scale Response"_s, u"age"_s}}});
    DataOutputServices &services = DataOutputServices::instance();
    services.BuildDataLayout();
    services.PrepareDataFiles();
    Session().Identity.ExperimentTitle = u"Lab_Study"_s;
    Session().Responses(1, 1, 1) = 30;
    services.WriteDataByQuestionnaire();
    services.WriteDataByVariable();
    const QString sav = m_fixture->byVariable() + u"/Lab_Study.sav"_s;
    const QByteArray before = OutputFixture::read(sav);
    const QByteArray textBefore = OutputFixture::read(m_fixture->byVariable() + u"/Lab_Study.txt"_s);

    platform::ScopedFileRefusal held([&](const QString &path, platform::FileAccess::Mode) { return path == sav; });
    m_dialogs.queueAnswer(platform::Msg::Cancel);
    Session().Responses(1, 1, 1) = 31;
    services.WriteDataByVariable();

    QCOMPARE(m_dialogs.prompts(),
             QStringList{u"Error opening SPSS file for append.  Make sure file is not already open."_s});
    QCOMPARE(OutputFixture::read(sav), before);
    QCOMPARE(
        OutputFixture::read(m_fixture->byVariable() + u"/Lab_Study.txt"_s).mid(textBefore.size()).split('\n').at(1),
        QByteArray("31\r"));
}

QTEST_GUILESS_MAIN(tst_session)
#include "tst_session.moc"
