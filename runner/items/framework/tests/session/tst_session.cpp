#include "support/FixtureDocuments.h"
#include "support/RoadFixture.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SeededRandomSource.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QRegularExpression>
#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;
using FixtureDocuments::entry;
using FixtureDocuments::item;
using Reply = ScriptedItemWindow::Reply;

namespace {

QVariantMap scale(int number, const QString &name, const QVariantMap &more = {})
{
    QVariantMap fields = more;
    fields.insert(u"QuestionNumber"_s, number);
    fields.insert(u"Parameters"_s, u"(p5)"_s);
    return item(u"Scale Response"_s, name, fields);
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
    void keysAndTimeLimit();
    void commandLineRunToTheEnd();
};

void TestSession::wholeSession()
{
    RoadFixture f;
    SeededRandomSource random(7);
    // Draws that put the picture block first and shuffle q2's group.
    random.script = {0.9f, 0.0f, 0.9f, 0.0f, 0.5f, 0.9f, 0.0f, 0.5f};
    ScopedRandomSource scopedRandom(&random);
    const QString folder = f.experimentFolder();

    // q1: skips of both kinds, an omitted item and a go-back.
    FixtureDocuments::createQuestionnaire(
        folder + u"/q1.que"_s,
        {scale(1, u"a1"_s), scale(2, u"a2"_s), scale(3, u"a3"_s, {{u"OmitConditions"_s, u"(2,1)"_s}}),
         scale(4, u"a4"_s), scale(5, u"a5"_s), scale(6, u"a6"_s), scale(7, u"a7"_s, {{u"GoBack"_s, -1}})});
    // q2: three items shuffled within a group, the last one in its place.
    FixtureDocuments::createQuestionnaire(
        folder + u"/q2.que"_s, {scale(1, u"b1"_s, {{u"WGR"_s, u"1"_s}}), scale(2, u"b2"_s, {{u"WGR"_s, u"1"_s}}),
                                scale(3, u"b3"_s, {{u"WGR"_s, u"1"_s}}), scale(4, u"b4"_s)});
    f.WriteExperimentFile(u"pic.jpg"_s);
    // The questionnaire and the picture are two blocks that may change places.
    FixtureDocuments::createExperiment(folder + u"/study one.exp"_s,
                                       {entry(u"1"_s, 1, u"q1.que"_s, {{u"BGR"_s, u"1"_s}}),
                                        entry(u"1"_s, 2, u"pic.jpg"_s, {{u"BGR"_s, u"2"_s}}),
                                        entry(u"1"_s, 3, u"q2.que"_s), entry(u"2"_s, 1, u"q2.que"_s)});

    SessionState &s = Session();
    s.Identity.ExperimentPath = folder + u"/study one.exp"_s;
    s.Identity.ExperimentTitle = u"study one.exp"_s;
    s.Identity.SubjectId = u"S1"_s;
    s.Identity.ConditionCode = u"1"_s;
    QDir::setCurrent(folder);

    // The participant's answers, as a script of who does what on each showing.
    QHash<QString, int> shown;
    f.factory.answerAtOnce = false;
    auto answer = [&](ScriptedItemWindow *window) {
        const QString name = f.factory.loads.last().name;
        const int times = ++shown[name];
        Reply reply;
        reply.value = times;
        reply.responseTime = 300 + times;
        if (name == u"a1")
            reply.skipTarget = u"+1"_s; // a2 is passed over
        else if (name == u"a4")
            reply.skipTarget = u"A6"_s; // a5 is passed over
        else if (name == u"a7" && times == 1)
            reply.goBack = true; // back to a6 once
        window->Answer(reply);
    };

    // The codes dialog loads the session window before the experiment is read.
    fMain::LoadSessionWindow(&f.factory);
    QVERIFY(ReadExperimentInfo(u"1"_s));
    for (int guard = 0; guard < 100 && f.factory.current() && f.factory.current()->isVisible(); ++guard)
        answer(f.factory.current());
    QTRY_VERIFY(f.log.indexOf(u"UnloadCodesDialog"_s) >= 0);

    const QStringList loads = f.factory.loadedNames();
    // With these draws: the picture's block first, q2's group as b3, b1, b2.
    QCOMPARE(loads, (QStringList{u"pic.jpg"_s, u"a1"_s, u"a4"_s, u"a6"_s, u"a7"_s, u"a6"_s, u"a7"_s, u"b3"_s, u"b1"_s,
                                 u"b2"_s, u"b4"_s}));
    const qsizetype picture = loads.indexOf(u"pic.jpg"_s);
    QVERIFY(picture == 0 || picture == 6);
    QStringList q1 = loads.mid(picture == 0 ? 1 : 0, 6);
    QCOMPARE(q1, (QStringList{u"a1"_s, u"a4"_s, u"a6"_s, u"a7"_s, u"a6"_s, u"a7"_s}));
    const QStringList q2 = loads.mid(7);
    QCOMPARE(q2.size(), 4);
    QCOMPARE(q2.last(), u"b4"_s);
    QStringList shuffled = q2.mid(0, 3);
    QStringList sorted = shuffled;
    sorted.sort();
    QCOMPARE(sorted, (QStringList{u"b1"_s, u"b2"_s, u"b3"_s}));

    // The question order record: the files, then each questionnaire's items
    // as presented (passed-over and omitted items left out).
    const QString record = readText(folder + u"/data/byquestionnaire/question_order.csv"_s);
    const QString time = u"\\d\\d:\\d\\d:\\d\\d"_s;
    const QString files = picture == 0 ? u"pic.jpg,q1.que,q2.que"_s : u"q1.que,pic.jpg,q2.que"_s;
    const QRegularExpression expected(u"^S1,1,"_s + time + u',' + QRegularExpression::escape(files) + u"\r\nS1,1,"_s +
                                      time + u",q1\\.que,a1,a4,a6,a7,a6,a7"_s + u"\r\nS1,1,"_s + time +
                                      u",q2\\.que,"_s + shuffled.join(u',') + u",b4\r\n$"_s);
    QVERIFY2(expected.match(record).hasMatch(), qPrintable(record));

    // The data output was asked to write, in order, then the state was cleared.
    QVERIFY(f.log.indexOf(u"BuildDataLayout"_s) < f.log.indexOf(u"WriteDataByQuestionnaire"_s));
    QVERIFY(f.log.indexOf(u"WriteDataByQuestionnaire"_s) < f.log.indexOf(u"WriteDataByVariable"_s));
    QCOMPARE(s.Identity.ExperimentTitle, u"study_one"_s);
    QVERIFY(s.Identity.SubjectId.isEmpty());
    QCOMPARE(s.FileCount, qint16(0));
}

void TestSession::keysAndTimeLimit()
{
    RoadFixture f;
    const QString folder = f.experimentFolder();
    FixtureDocuments::createQuestionnaire(folder + u"/q1.que"_s,
                                          {scale(1, u"a1"_s), scale(2, u"a2"_s), scale(3, u"a3"_s), scale(4, u"a4"_s)});
    FixtureDocuments::createQuestionnaire(folder + u"/q2.que"_s, {scale(1, u"b1"_s), scale(2, u"b2"_s)});
    FixtureDocuments::createQuestionnaire(folder + u"/q3.que"_s, {scale(1, u"c1"_s), scale(2, u"c2"_s)});
    // q2 has a time limit of five seconds.
    FixtureDocuments::createExperiment(folder + u"/keys.exp"_s,
                                       {entry(u"1"_s, 1, u"q1.que"_s),
                                        entry(u"1"_s, 2, u"q2.que"_s, {{u"Parameters"_s, u"(d5)"_s}}),
                                        entry(u"1"_s, 3, u"q3.que"_s)});
    SessionState &s = Session();
    s.Identity.ExperimentPath = folder + u"/keys.exp"_s;
    s.Identity.ExperimentTitle = u"keys.exp"_s;
    s.Identity.SubjectId = u"S2"_s;
    s.Identity.ConditionCode = u"1"_s;
    s.AutoStartMode = -1;
    s.Message(107) = u"Time is up."_s;
    f.dialogs.script.queueAnswer(platform::Msg::Ok); // message 107
    f.dialogs.script.queueAnswer(platform::Msg::No); // keep the start list
    QDir::setCurrent(folder);
    f.factory.answerAtOnce = false;

    fMain::LoadSessionWindow(&f.factory);
    QVERIFY(ReadExperimentInfo(u"1"_s));
    f.factory.current()->Answer(Reply{});                                                     // a1
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::ControlModifier);                 // a2 skipped
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier); // rest of q1
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"b1"_s}));
    f.clock.advance(5001);
    fMain::instance()->Timer2_Timer(); // q2's limit
    QCOMPARE(f.log.starting(u"MsgBox(|Time is up.)"_s).size(), 1);
    QCOMPARE(f.factory.loadedNames().last(), u"c1"_s);
    QVERIFY(f.log.starting(u"MsgBox(Reset Autostart File?|"_s).isEmpty());
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier); // end
    QVERIFY(!f.log.starting(u"MsgBox(Reset Autostart File?|"_s).isEmpty());                     // ended early
    QVERIFY(f.log.indexOf(u"WriteDataByQuestionnaire"_s) >= 0);

    const QString record = readText(folder + u"/data/byquestionnaire/question_order.csv"_s);
    const QString time = u"\\d\\d:\\d\\d:\\d\\d"_s;
    const QRegularExpression expected(u"^S2,1,"_s + time + u",q1\\.que,q2\\.que,q3\\.que\r\nS2,1,"_s + time +
                                      u",q1\\.que,a1,a2,a3\r\nS2,1,"_s + time + u",q2\\.que,b1\r\nS2,1,"_s + time +
                                      u",q3\\.que,c1\r\n$"_s);
    QVERIFY2(expected.match(record).hasMatch(), qPrintable(record));
    QCOMPARE(s.Responses.isEmpty(), true); // the state is reset after the data were written
}

void TestSession::commandLineRunToTheEnd()
{
    // Sorvanta "<path>,<subject>,<condition>": parsed, run, ended, and the program ends with it.
    RoadFixture f;
    const QString folder = f.experimentFolder();
    FixtureDocuments::createQuestionnaire(folder + u"/q1.que"_s, {scale(1, u"a1"_s), scale(2, u"a2"_s)});
    FixtureDocuments::createExperiment(folder + u"/run.exp"_s, {entry(u"2"_s, 1, u"q1.que"_s)});
    Session().Identity = SessionIdentity{};
    Session().Message(106) = u"Thank you."_s;
    f.shell.onRunExperiment = [&] {
        // The codes dialog: both codes given, so it presses OK at once.
        SessionState &s = Session();
        s.Identity.DataRoot = s.Identity.ExperimentFolder;
        fMain::LoadSessionWindow(&f.factory);
        ReadExperimentInfo(s.Identity.ConditionCode);
    };
    RunnerStartup::Run({u"Sorvanta"_s, u"\""_s + folder + u"/Run.EXP\",S9,2"_s});
    QTRY_VERIFY(f.log.indexOf(u"EndProgram"_s) >= 0);

    QCOMPARE(f.factory.loadedNames(), (QStringList{u"a1"_s, u"a2"_s}));
    QVERIFY(f.log.starting(u"MsgBox(Participant"_s).isEmpty()); // no message 106 on a command-line run
    const QString record = readText(folder + u"/data/byquestionnaire/question_order.csv"_s);
    QVERIFY2(record.startsWith(u"S9,2,"_s) && record.endsWith(u",q1.que,a1,a2\r\n"_s), qPrintable(record));
    QCOMPARE(f.log.indexOf(u"UnloadCodesDialog"_s) < f.log.indexOf(u"EndProgram"_s), true);
    RunnerStartup::SetProcessCommandLine(QString());
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
