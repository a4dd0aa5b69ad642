#include "platform/testing/ScriptedDialogService.h"
#include "support/FixtureDocuments.h"
#include "support/ReaderSession.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/SessionState.h"

#include "platform/DialogService.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;
using FixtureDocuments::entry;
using FixtureDocuments::item;

class TestExperimentReader : public QObject, private ReaderSession
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionnaireListOverAllConditions();
    void fileEntryFieldsAndConditionSelection();
    void preScanSizesStoresAndStartsPrograms();
    void preScanMatchesTypesLikeTheQuestionnaireReader();
    void missingParametersAreReportedAndReadGoesOn();
    void repeatedQuestionnaireIsReportedOnce();
    void failures_data();
    void failures();
    void fileGroupAboveCountWarnsThenFails();
    void voiceKeySetUpOnceAndSubjectFolderEverySession();

private:
    void startSession(const QString &condition = u"1"_s);
};

void TestExperimentReader::init()
{
    QVERIFY(setUp());
}

void TestExperimentReader::cleanup()
{
    tearDown();
}

void TestExperimentReader::startSession(const QString &condition)
{
    readExperiment(u"study.exp"_s, condition);
}

void TestExperimentReader::questionnaireListOverAllConditions()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {item(u"Scale Response"_s, u"a"_s)});
    FixtureDocuments::createQuestionnaire(
        path(u"Q2.que"_s), {item(u"Scale Response"_s, u"b"_s), item(u"Essay"_s, u"c"_s), item(u"Essay"_s, u"d"_s)});
    FixtureDocuments::createExperiment(path(u"study.exp"_s),
                                       {entry(u"1"_s, 2, u"q1.que"_s), entry(u"1"_s, 1, u"intro.jpg"_s),
                                        entry(u"2"_s, 1, u"Q2.que(x)"_s), entry(u"2"_s, 2, u"Q1.QUE"_s)});
    startSession();

    const SessionState &s = Session();
    QCOMPARE(m_dialogs.prompts(), QStringList());
    QCOMPARE(m_hooks.calls, (QStringList{u"BuildDataLayout"_s, u"PrepareDataFiles"_s, u"StartExperiment"_s}));
    // Once each, case-insensitively, in File order, as written and without the list.
    QCOMPARE(s.QuestionnaireList, (QStringList{QString(), u"q1.que"_s, u"Q2.que"_s}));
    QCOMPARE(int(s.QuestionnaireCount), 2);
    // The questionnaire of condition 2 only is sized for as well.
    QCOMPARE(int(s.MaxItemCount), 3);
    QCOMPARE(int(s.MaxColumnCount), 1);
    QCOMPARE(s.Responses.upper1(), 2);
    QCOMPARE(s.Responses.upper2(), 3);
    QCOMPARE(s.Responses.upper3(), 1);
    QCOMPARE(s.ResponseTimes.upper1(), 2);
    QVERIFY(!s.Responses(2, 3, 1).isValid());
    QCOMPARE(s.ResponseTimes(2, 3, 1), 0);
    QCOMPARE(s.ItemsPerQuestionnaire.size(), 3);
    QCOMPARE(s.ColumnsPerItem.upper2(), 3);

    // The condition's files in Position order after an empty entry 0.
    QCOMPARE(int(s.FileCount), 2);
    QCOMPARE(s.FileList.size(), 3);
    QCOMPARE(s.FileList[0].File, QString());
    QCOMPARE(s.FileList[1].File, u"intro.jpg"_s);
    QCOMPARE(s.FileList[2].File, u"q1.que"_s);
    QCOMPARE(s.FileList[1].WGR2, u"1"_s);
    QCOMPARE(s.FileList[2].BGR2, u"2"_s);
}

void TestExperimentReader::fileEntryFieldsAndConditionSelection()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {item(u"Scale Response"_s, u"a"_s)});
    const QVariantMap more{
        {u"BackImage"_s, u"Back_<condition>.BMP (l10,t20,w30,h40,d2.5)"_s},
        {u"BackVideo"_s, u"clip.avi(l10,t20,w-1)"_s},
        {u"BackSound"_s, u" Tone.WAV(l5) "_s},
        {u"Parameters"_s, u"Abc(l0.5,t5,h6,w7,d1.5,c-mouse <subject>,$Style1,l11)"_s},
        {u"WGR"_s, u"none"_s},
        {u"BGR"_s, u"2.5x"_s},
    };
    FixtureDocuments::createExperiment(path(u"study.exp"_s),
                                       {entry(u"a"_s, 1, u" Stim_<subject>_<condition>.JPG "_s, more),
                                        entry(u"A "_s, 2, u"q1.que "_s), entry(u"b"_s, 1, u"q1.que"_s)});
    startSession(u" A "_s);

    const SessionState &s = Session();
    QCOMPARE(m_dialogs.prompts().join(u"|"_s), QString());
    QCOMPARE(int(s.FileCount), 2);
    const FileEntry &e = s.FileList[1];
    QCOMPARE(e.File, u"stim_s7_ A .jpg"_s);
    QCOMPARE(e.BG.FileName, u"back_ A .bmp"_s);
    QCOMPARE(int(e.BG.Left), 10);
    QCOMPARE(int(e.BG.Top), 20);
    QCOMPARE(int(e.BG.Width), 30);
    QCOMPARE(int(e.BG.Height), 40);
    QCOMPARE(e.BgDuration, 2500);
    QCOMPARE(e.BV.FileName, u"clip.avi"_s);
    QCOMPARE(int(e.BV.Left), 10);
    QCOMPARE(int(e.BV.Top), 20);
    QCOMPARE(int(e.BV.Width), -1);
    QCOMPARE(e.BS.FileName, u"tone.wav"_s);
    QCOMPARE(e.ParVal, u"abc"_s);
    QCOMPARE(int(e.Left), 11); // the later piece wins over l0.5 (400)
    QCOMPARE(int(e.Top), 5);
    QCOMPARE(int(e.Height), 6);
    QCOMPARE(int(e.Width), 7);
    QCOMPARE(e.Duration, 1500);
    QCOMPARE(e.ComLinePar, u"-mouse s7"_s);
    QCOMPARE(e.QuickStyle, u"style1"_s);
    QCOMPARE(e.WGR, u"0"_s);
    QCOMPARE(e.BGR, u"2.5"_s);
    QCOMPARE(int(e.BvKeyFrame), 0);
    // A trailing blank keeps q1.que out of the questionnaire list's first
    // pass, but the entry itself is trimmed.
    QCOMPARE(s.FileList[2].File, u"q1.que"_s);
    QCOMPARE(s.QuestionnaireList, (QStringList{QString(), u"q1.que"_s}));
}

void TestExperimentReader::preScanSizesStoresAndStartsPrograms()
{
    FixtureDocuments::createQuestionnaire(
        path(u"q1.que"_s),
        {item(u"Scale Response"_s, u"a"_s), item(u"Voice Response"_s, u"v"_s, {{u"Parameters"_s, u"(p2)"_s}}),
         item(u"Custom"_s, u"c"_s, {{u"FileName"_s, u"task.exe"_s}}),
         item(u"Thought Listing"_s, u" list1 "_s, {{u"Parameters"_s, u"(n4)"_s}}), item(u"Word Document"_s, u"w"_s)});
    FixtureDocuments::createQuestionnaire(path(u"q2.que"_s),
                                          {item(u"Multiple Response"_s, u"m"_s, {{u"Parameters"_s, u"x(p7)"_s}})});
    FixtureDocuments::createExperiment(
        path(u"study.exp"_s),
        {entry(u"1"_s, 1, u"q1.que"_s), entry(u"2"_s, 1, u"q2.que"_s), entry(u"2"_s, 2, u"letter.WPD"_s)});
    QFile(path(u"responses.xls"_s)).open(QIODevice::WriteOnly);
    startSession();

    const SessionState &s = Session();
    QCOMPARE(m_dialogs.prompts(), QStringList());
    QCOMPARE(int(s.MaxColumnCount), 7);
    QCOMPARE(int(s.MaxItemCount), 5);
    QCOMPARE(int(s.ThoughtVariableCount), 1);
    QCOMPARE(s.ThoughtVariableNames, (QStringList{QString(), u"list1"_s}));
    QCOMPARE(s.ThoughtVariableSizes, (QList<qint16>{0, 4}));
    QCOMPARE(s.ThoughtTexts.upper1(), 1);
    QCOMPARE(s.ThoughtTexts.upper2(), 7);
    QCOMPARE(int(s.CopyDataHookActive), -1);
    QCOMPARE(int(s.ResponsesXLSActive), -1);
    QCOMPARE(int(s.VoiceKeyReady), -1);
    QVERIFY(QFileInfo(path(u"data/voice/s7"_s)).isDir());
    QCOMPARE(QDir::currentPath(), m_dir->path());
    QCOMPARE(m_hooks.calls,
             (QStringList{u"InitialiseVoiceKey"_s, u"BuildDataLayout"_s, u"PrepareDataFiles"_s,
                          u"LaunchDocumentProgram(,doc)"_s, u"LaunchDocumentProgram(,wpd)"_s, u"StartExperiment"_s}));
}

void TestExperimentReader::preScanMatchesTypesLikeTheQuestionnaireReader()
{
    // The questionnaire reader presents these items (it trims and lower-cases
    // the type), so the stores must hold their columns.
    FixtureDocuments::createQuestionnaire(
        path(u"q1.que"_s), {item(u" thought listing"_s, u"t"_s, {{u"Parameters"_s, u"(n6)"_s}}),
                            item(u"CUSTOM"_s, u"c"_s, {{u"FileName"_s, u"TASK.EXE"_s}, {u"Parameters"_s, u"(v3)"_s}}),
                            item(u"voice response "_s, u"v"_s, {{u"Parameters"_s, u"(p1)"_s}})});
    FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    startSession();

    const SessionState &s = Session();
    QCOMPARE(int(s.MaxColumnCount), 6);
    QCOMPARE(int(s.ThoughtVariableCount), 1);
    QCOMPARE(int(s.CopyDataHookActive), -1);
    QCOMPARE(int(s.VoiceKeyReady), -1);
}

void TestExperimentReader::missingParametersAreReportedAndReadGoesOn()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s),
                                          {item(u"Thought Rating"_s, u" rate1 "_s), item(u"Ranking"_s, u"r"_s),
                                           item(u"Recall List"_s, u"rl"_s), item(u"Custom"_s, u"c"_s)});
    FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    startSession();

    const QList<platform::ScriptedDialogService::Shown> &shown = m_dialogs.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].prompt, u"Variable 'rate1' in questionnaire 'q1.que' is missing the required parameter, q.  This "
                              "parameter indicates the variable name of the item list the subject is to rate, e.g., "
                              "(qlistx).  This error will be fatal, causing the program to stop."_s);
    QCOMPARE(shown[0].icon(), int(platform::Msg::Critical));
    QCOMPARE(shown[1].prompt, u"Variable 'rate1' in questionnaire 'q1.que' is missing the required parameter, p.  This "
                              "parameter indicates the number of scale points for the judgment, e.g., (p5)"_s);
    QCOMPARE(shown[1].icon(), int(platform::Msg::Exclamation));
    QCOMPARE(shown[2].prompt.left(45), u"Variable 'r' in questionnaire 'q1.que' is mis"_s);
    QCOMPARE(shown[3].prompt,
             u"Variable 'rl' in questionnaire 'q1.que' is missing the required parameter, n.  This "
             "parameter indicates how many items you want the subject to be able to list, e.g., (n5)"_s);
    QCOMPARE(shown[3].buttons(), int(platform::Msg::OkOnly));
    QCOMPARE(m_hooks.count(u"StartExperiment"_s), 1);
    QCOMPARE(int(Session().CopyDataHookActive), 0);
}

void TestExperimentReader::repeatedQuestionnaireIsReportedOnce()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {item(u"Scale Response"_s, u"a"_s)});
    FixtureDocuments::createExperiment(
        path(u"study.exp"_s),
        {entry(u"1"_s, 1, u"q1.que"_s), entry(u"1"_s, 2, u"q1.que"_s), entry(u"1"_s, 3, u"q1.que"_s)});
    startSession();

    QCOMPARE(m_dialogs.prompts(),
             QStringList{u"Sorvanta has detected that the current condition calls for the following .que "
                         "file(s) to be presented more than once:\r\rq1.que\r\r\rIf the same questionnaire "
                         "needs to be presented more than once in the same condition, copy and rename the "
                         "multiple instances in order to avoid potential program error."_s});
    QCOMPARE(m_dialogs.shown().first().icon(), int(platform::Msg::Information));
    QCOMPARE(m_hooks.count(u"StartExperiment"_s), 1);
    QCOMPARE(Session().QuestionnaireList.size(), 2);
}

void TestExperimentReader::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    const int exclamation = platform::Msg::Exclamation;
    QTest::newRow("no questionnaire")
        << "noQuestionnaire"
        << "The requested experiment contains no questionnaire files.  At least one non-empty questionnaire "
           "file is required."
        << exclamation;
    QTest::newRow("missing questionnaire")
        << "missingQuestionnaire"
        << "Can not find the questionnaire file, 'gone.que'. Check to make sure the questionnaire is in the "
           "specified folder.  If no folder is specified, make sure the questionnaire is in the same folder "
           "as the experiment."
        << exclamation;
    QTest::newRow("empty questionnaire")
        << "emptyQuestionnaire"
        << "This experiment contains an empty questionnaire.  'q1.que' needs to be removed or to have items "
           "added to it."
        << exclamation;
    QTest::newRow("condition without rows")
        << "noCondition"
        << "There does not appear to be a condition '9' in this experiment." << exclamation;
    QTest::newRow("apostrophe selects nothing")
        << "apostrophe"
        << "There does not appear to be a condition 'o'neil' in this experiment." << exclamation;
    QTest::newRow("experiment without rows")
        << "emptyExperiment"
        << "The requested experiment has no rows.  At least one row naming a non-empty questionnaire file is required."
        << exclamation;
    QTest::newRow("missing experiment")
        << "missingExperiment"
        << "Can not find the experiment requested. It may have been deleted or moved since it was last run.  "
           "Use the 'Select and run experiment' command to find and run the experiment.'"
        << exclamation;
    // The other errors keep their number and text and say which document
    // (and, for a value that cannot be converted, which field) they came from.
    QTest::newRow("eleven pieces") << "elevenPieces"
                                   << "9 Subscript out of range\n\nIn <exp>." << 0;
    QTest::newRow("null in the condition's row") << "nullField"
                                                 << "94 Invalid use of Null\n\nIn <exp>, field BackSound." << 0;
    QTest::newRow("pixels beyond 16 bits") << "overflow"
                                           << "6 Overflow\n\nIn <exp>, field Parameters." << 0;
    QTest::newRow("experiment without a column")
        << "missingColumn"
        << "3265 Item not found in this collection: 'BackVideo'.\n\nIn <exp>." << 0;
    QTest::newRow("experiment that is no database") << "notADatabase"
                                                    << "3343 file is not a database\n\nIn <exp>." << 0;
    QTest::newRow("questionnaire without a column")
        << "missingItemColumn"
        << "3265 Item not found in this collection: 'Parameters'.\n\nIn <que>." << 0;
}

void TestExperimentReader::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, icon);

    QString condition = u"1"_s;
    const QList<QVariantMap> oneItem{item(u"Scale Response"_s, u"a"_s)};
    if (kind == u"notADatabase") {
        QFile damaged(path(u"study.exp"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    } else if (kind == u"noQuestionnaire") {
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"pic.jpg"_s)});
    } else if (kind == u"missingQuestionnaire") {
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"gone.que"_s)});
    } else if (kind == u"emptyQuestionnaire") {
        FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {});
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    } else if (kind == u"noCondition" || kind == u"apostrophe") {
        condition = kind == u"noCondition" ? u"9"_s : u"o'neil"_s;
        FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), oneItem);
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    } else if (kind == u"emptyExperiment") {
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {});
    } else if (kind == u"missingExperiment") {
        // no file at all
    } else if (kind == u"missingColumn") {
        FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), oneItem);
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)}, {u"BackVideo"_s});
    } else if (kind == u"missingItemColumn") {
        // Only the types whose parameters the pre-scan reads need the column.
        FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {item(u"Essay"_s, u"e"_s), item(u"Ranking"_s, u"r"_s)},
                                              QVariant(4.2), {u"Parameters"_s});
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    } else {
        FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), oneItem);
        QVariantMap more;
        if (kind == u"elevenPieces")
            more.insert(u"Parameters"_s, u"(a,b,c,d,e,f,g,h,i,j,k)"_s);
        else if (kind == u"nullField")
            more.insert(u"BackSound"_s, QVariant());
        else
            more.insert(u"Parameters"_s, u"(l40000)"_s);
        FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s, more)});
    }
    Session().AutoContinue = -1;
    startSession(condition);

    message.replace(u"<exp>"_s, QDir::toNativeSeparators(path(u"study.exp"_s)))
        .replace(u"<que>"_s, QDir::toNativeSeparators(path(u"q1.que"_s)));
    QCOMPARE(m_dialogs.prompts(), QStringList{message});
    QCOMPARE(m_dialogs.shown().first().icon(), icon);
    QCOMPARE(m_dialogs.shown().first().buttons(), int(platform::Msg::OkOnly));
    const SessionState &s = Session();
    QCOMPARE(m_hooks.count(u"StartExperiment"_s), 0);
    QCOMPARE(m_hooks.count(u"CloseCodesDialog"_s), 1);
    QCOMPARE(s.Identity.SubjectId, QString());
    QCOMPARE(s.Identity.ConditionCode, QString());
    QCOMPARE(int(s.QuestionnaireCount), 0);
    QCOMPARE(int(s.AutoContinue), 0);
}

void TestExperimentReader::fileGroupAboveCountWarnsThenFails()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s), {item(u"Scale Response"_s, u"a"_s)});
    FixtureDocuments::createExperiment(
        path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s, {{u"WGR"_s, u"3"_s}}), entry(u"1"_s, 2, u"pic.jpg"_s)});
    startSession();

    QCOMPARE(
        m_dialogs.prompts(),
        (QStringList{u"WGR values can not exceed the total number of files within the current "
                     "condition. In this case, 3 exceeds 2."_s,
                     u"9 Subscript out of range\n\nIn "_s + QDir::toNativeSeparators(path(u"study.exp"_s)) + u"."_s}));
    QCOMPARE(m_dialogs.shown().first().icon(), int(platform::Msg::Information));
    QCOMPARE(m_hooks.count(u"StartExperiment"_s), 0);
}

void TestExperimentReader::voiceKeySetUpOnceAndSubjectFolderEverySession()
{
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s),
                                          {item(u"Voice Response"_s, u"v"_s, {{u"Parameters"_s, u"(p0)"_s}})});
    FixtureDocuments::createExperiment(path(u"study.exp"_s), {entry(u"1"_s, 1, u"q1.que"_s)});
    startSession();
    QCOMPARE(int(Session().MaxColumnCount), 1);
    ResetSession();
    Session().Identity.SubjectId = u"s8"_s;
    Session().Identity.ConditionCode = u"1"_s;
    Session().Identity.ExperimentPath = path(u"study.exp"_s);
    ReadExperimentInfo(u"1"_s);

    QCOMPARE(m_hooks.count(u"InitialiseVoiceKey"_s), 1);
    QCOMPARE(m_hooks.count(u"StartExperiment"_s), 2);
    QVERIFY(QFileInfo(path(u"data/voice/s7"_s)).isDir());
    QVERIFY(QFileInfo(path(u"data/voice/s8"_s)).isDir());
}

QTEST_MAIN(TestExperimentReader)
#include "tst_experimentreader.moc"
