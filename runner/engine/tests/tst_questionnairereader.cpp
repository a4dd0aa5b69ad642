#include "support/FixtureDocuments.h"
#include "support/ReaderSession.h"

#include "runner/engine/QuestionnaireReader.h"
#include "runner/engine/SessionState.h"

#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;
using FixtureDocuments::item;

class TestQuestionnaireReader : public QObject, private ReaderSession
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyFieldOfAScaleItem();
    void everyCodeOfACustomItem();
    void probeAndPortWindowsLoadOnce();
    void itemCodes_data();
    void itemCodes();
    void skipsByType_data();
    void skipsByType();
    void goBackNeedsVersionFour_data();
    void goBackNeedsVersionFour();
    void tableOrderAndPositions();
    void duplicateVariablesListedOnceInTableOrder();
    void errors_data();
    void errors();

private:
    // Writes q.que with the rows and reads it as the current questionnaire.
    bool read(const QList<QVariantMap> &rows, const QVariant &version = QVariant(4.2), const QStringList &dropped = {});

    int m_file = 0;
};

void TestQuestionnaireReader::init()
{
    QVERIFY(setUp());
    Session().Identity.SubjectId = u"S1"_s;
    Session().Identity.ConditionCode = u"2"_s;
    Session().QuestionnaireList = QStringList{QString(), u"other.que"_s, u"Q1.QUE"_s};
    Session().QuestionnaireCount = 2;
    m_file = 0;
}

void TestQuestionnaireReader::cleanup()
{
    tearDown();
}

bool TestQuestionnaireReader::read(const QList<QVariantMap> &rows, const QVariant &version, const QStringList &dropped)
{
    const QString name = u"q%1.que"_s.arg(++m_file);
    FixtureDocuments::createQuestionnaire(path(name), rows, version, dropped);
    Session().CurrentQuestionnaireFile = name;
    return ReadQuestionnaire();
}

void TestQuestionnaireReader::everyFieldOfAScaleItem()
{
    QVariantMap row{
        {u"QuestionWording"_s, u"none"_s},
        {u"FileName"_s, u"Pic_<subject>.JPG (l100,t50)"_s},
        {u"Parameters"_s, u"Abc(l10,t0.5,h30,w0.25,d2.5,p2.50,o0,s7,r-3-3,i)"_s},
        {u"BackImage"_s, u"Back.BMP(l10,,t5,w7,h8)"_s},
        {u"BackSound"_s, u" Hum_<subject>_<CONDITION>.WAV "_s},
        {u"BackVideo"_s, u"Clip.AVI(l1,t2,h3,w-1)"_s},
        {u"WGR"_s, u"0"_s},
        {u"BGR"_s, u"none"_s},
        {u"OmitConditions"_s, u"(1,2)"_s},
        {u"WriteData"_s, false},
        {u"WriteRT"_s, true},
        {u"WriteText"_s, 3},
        {u"GoBack"_s, true},
        {u"TextLabel1"_s, u"Strongly agree {7}"_s},
        {u"TextLabel3"_s, u"NONE"_s},
        {u"PointLabel2"_s, u"None"_s},
        {u"Skip1"_s, u"Excel"_s},
        {u"Skip2"_s, u"+2"_s},
        {u"Skip12"_s, u"Age"_s},
    };
    QVERIFY(read({item(u"  Scale Response "_s, u" mood "_s, row)}));

    const SessionState &s = Session();
    QCOMPARE(int(s.ItemCount), 1);
    QCOMPARE(s.ItemTable.size(), 2);
    const ItemRecord &r = s.ItemTable[1];
    QCOMPARE(r.Type, u"scale response"_s);
    QCOMPARE(int(r.Height), 30);
    QCOMPARE(int(r.Width), 200);
    QCOMPARE(int(r.Top), 300);
    QCOMPARE(int(r.Left), 10);
    QCOMPARE(r.Duration, 2500);
    QCOMPARE(r.Wording, u" "_s);
    QCOMPARE(r.Wording2, QString());
    QCOMPARE(r.VarName, u"mood"_s);
    QCOMPARE(r.TL[0], QString());
    QCOMPARE(r.TL[1], u"Strongly agree {7}"_s);
    QCOMPARE(r.TL[2], QString());
    QCOMPARE(r.TL[3], QString());
    QCOMPARE(r.PL[1], u"1"_s);
    QCOMPARE(r.PL[2], QString());
    QCOMPARE(r.PL[12], u"12"_s);
    QCOMPARE(r.Skip[1], u"none"_s);
    QCOMPARE(r.Skip[2], u"+2"_s);
    QCOMPARE(r.Skip[3], u"none"_s);
    QCOMPARE(r.Skip[12], u"Age"_s);
    QCOMPARE(r.BG.FileName, u"back.bmp"_s);
    QCOMPARE(int(r.BG.Left), 10);
    QCOMPARE(int(r.BG.Top), 5);
    QCOMPARE(int(r.BG.Width), 7);
    QCOMPARE(int(r.BG.Height), 8);
    QCOMPARE(r.BS.FileName, u" Hum_S1_<CONDITION>.WAV "_s);
    QCOMPARE(r.BV.FileName, u"clip.avi"_s);
    QCOMPARE(int(r.BV.Left), 1);
    QCOMPARE(int(r.BV.Top), 2);
    QCOMPARE(int(r.BV.Height), 3);
    QCOMPARE(int(r.BV.Width), -1);
    QCOMPARE(int(r.BvKeyFrame), 0);
    QCOMPARE(int(r.BvNumFrames), 0);
    QCOMPARE(int(r.WGR), 0);
    QCOMPARE(int(r.BGR), 0);
    QCOMPARE(int(r.WGR2), 1);
    QCOMPARE(int(r.BGR2), 1);
    QCOMPARE(r.ComLinePar, QString());
    QCOMPARE(r.File, u"pic_S1.jpg"_s); // lower-cased before the codes go in
    QCOMPARE(r.ParVal, u"2.5"_s);
    QCOMPARE(r.SkipTo, QString());
    QCOMPARE(r.WriteData, false);
    QCOMPARE(r.WriteRT, true);
    QCOMPARE(int(r.WriteText), 3);
    QCOMPARE(int(r.Omit), 1);
    QCOMPARE(int(r.Onset), 1);
    QCOMPARE(r.GoBackOk, true);
    QCOMPARE(r.SeenYet, false);
    QCOMPARE(r.Spacing, 5.0f);
    QCOMPARE(r.RangeLo, -3.0f);
    QCOMPARE(r.RangeHi, 3.0f);
    QCOMPARE(int(r.Variables), 0);
    QCOMPARE(r.InputMode, QChar(u' '));
    QCOMPARE(r.WriteTime, false);

    QCOMPARE(int(s.CurrentQuestionnaire), 2);
    QCOMPARE(s.History, (QList<qint16>{0, 0}));
    QCOMPARE(m_hooks.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(m_dialogs.prompts(), QStringList());
}

void TestQuestionnaireReader::everyCodeOfACustomItem()
{
    QVariantMap row{
        {u"FileName"_s, u"Task.EXE(x)"_s},
        {u"Parameters"_s, u"none(qListx,xSecret,k3,v2,c-mouse <subject>,m###,$Style,!5,<1:888:10X,@)"_s},
        {u"Skip1"_s, u"Excel"_s},
        {u"TextLabel2"_s, u"Second"_s},
    };
    QVERIFY(read({item(u"Custom"_s, u"c1"_s, row)}));

    const ItemRecord &r = Session().ItemTable[1];
    QCOMPARE(r.File, u"task.exe"_s);
    QCOMPARE(r.ParVal, u"none"_s);
    QCOMPARE(r.Target, u"listx"_s);
    QCOMPARE(r.Password, u"secret"_s);
    QCOMPARE(int(r.Variables), 2);
    QCOMPARE(r.ComLinePar, u"-mouse S1"_s);
    QCOMPARE(r.Mask, u"###"_s);
    QCOMPARE(r.QuickStyle, u"style"_s);
    QCOMPARE(r.Warning, u"5"_s);
    QCOMPARE(r.TTL, u"1:888:10"_s);
    QCOMPARE(r.WriteTime, true);
    QCOMPARE(r.InputMode, QChar(0));
    QCOMPARE(r.TL[2], u"Second"_s);
    // Labelled type: Skip1 "excel" becomes "none" in Skip, but the custom
    // rule still takes the stored Skip1 into SkipTo.
    QCOMPARE(r.Skip[1], u"none"_s);
    QCOMPARE(r.SkipTo, u"Excel"_s);
    QCOMPARE(m_hooks.calls, (QStringList{u"LoadPortWindow"_s, u"NextQuestion"_s}));
    QCOMPARE(int(Session().TTLFormLoaded), -1);
}

void TestQuestionnaireReader::probeAndPortWindowsLoadOnce()
{
    const QVariantMap codes{{u"Parameters"_s, u"(*2,<5:888:10x)"_s}};
    QVERIFY(read({item(u"Scale Response"_s, u"a"_s, codes), item(u"Scale Response"_s, u"b"_s, codes)}));
    QVERIFY(read({item(u"Image File"_s, u"c"_s, codes)}));
    QCOMPARE(Session().ItemTable[1].Probe, qint16(2));
    QCOMPARE(int(Session().ProbeTaskActive), -1);
    QCOMPARE(m_hooks.count(u"LoadProbeWindow"_s), 1);
    QCOMPARE(m_hooks.count(u"LoadPortWindow"_s), 1);
    QCOMPARE(m_hooks.count(u"NextQuestion"_s), 2);
}

void TestQuestionnaireReader::itemCodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("none") << "essay"
                          << "none"
                          << "ParVal" << QVariant(u"none"_s);
    QTest::newRow("plain number") << "essay"
                                  << "7"
                                  << "ParVal" << QVariant(u"7"_s);
    QTest::newRow("p only") << "essay"
                            << "(p5)"
                            << "ParVal" << QVariant(u"5"_s);
    QTest::newRow("text then p") << "essay"
                                 << "abc(p5)"
                                 << "ParVal" << QVariant(u"5"_s);
    QTest::newRow("p without number") << "essay"
                                      << "(px)"
                                      << "ParVal" << QVariant(u"0"_s);
    QTest::newRow("n after p") << "essay"
                               << "(p5,n8)"
                               << "ParVal" << QVariant(u"8"_s);
    QTest::newRow("v after k") << "essay"
                               << "(k3,v2)"
                               << "Variables" << QVariant(2);
    QTest::newRow("custom without v") << "custom"
                                      << "(p3)"
                                      << "Variables" << QVariant(1);
    QTest::newRow("custom v0") << "custom"
                               << "(v0)"
                               << "Variables" << QVariant(1);
    QTest::newRow("custom of empty pieces") << "custom"
                                            << "(,,,,,,,,,)"
                                            << "Variables" << QVariant(1);
    QTest::newRow("o00") << "essay"
                         << "(o00)"
                         << "Onset" << QVariant(0);
    QTest::newRow("o250") << "essay"
                          << "(o250)"
                          << "Onset" << QVariant(250);
    QTest::newRow("s7 on ranking") << "ranking"
                                   << "(s7)"
                                   << "Spacing" << QVariant(7.0f);
    QTest::newRow("s7 on on-line rating") << "on-line rating"
                                          << "(s7)"
                                          << "Spacing" << QVariant(7.0f);
    QTest::newRow("s5 stays") << "scale response"
                              << "(s5)"
                              << "Spacing" << QVariant(5.0f);
    QTest::newRow("r5-1") << "essay"
                          << "(r5-1)"
                          << "Range" << QVariant(u"0,0"_s);
    QTest::newRow("r1-1") << "essay"
                          << "(r1-1)"
                          << "Range" << QVariant(u"1,1"_s);
    QTest::newRow("r10") << "essay"
                         << "(r10)"
                         << "Range" << QVariant(u"0,0"_s);
    QTest::newRow("d1.5") << "essay"
                          << "(d1.5)"
                          << "Duration" << QVariant(1500);
    QTest::newRow("half to even") << "essay"
                                  << "(l2.5,t3.5)"
                                  << "LeftTop" << QVariant(u"2,4"_s);
    QTest::newRow("i alone") << "essay"
                             << "(i)"
                             << "InputMode" << QVariant(u" "_s);
    QTest::newRow("i mouse") << "essay"
                             << "(iMouse)"
                             << "InputMode" << QVariant(u"m"_s);
    QTest::newRow("upper letters") << "essay"
                                   << "(D2,Q Abc)"
                                   << "Target" << QVariant(u" abc"_s);
}

void TestQuestionnaireReader::itemCodes()
{
    QFETCH(QString, type);
    QFETCH(QString, parameters);
    QFETCH(QString, field);
    QFETCH(QVariant, value);

    QVERIFY(read({item(type, u"x"_s, {{u"Parameters"_s, parameters}})}));
    const ItemRecord &r = Session().ItemTable[1];
    QVariant actual;
    if (field == u"ParVal")
        actual = r.ParVal;
    else if (field == u"Variables")
        actual = int(r.Variables);
    else if (field == u"Onset")
        actual = int(r.Onset);
    else if (field == u"Spacing")
        actual = r.Spacing;
    else if (field == u"Range")
        actual = u"%1,%2"_s.arg(r.RangeLo).arg(r.RangeHi);
    else if (field == u"Duration")
        actual = r.Duration;
    else if (field == u"LeftTop")
        actual = u"%1,%2"_s.arg(r.Left).arg(r.Top);
    else if (field == u"InputMode")
        actual = QString(r.InputMode);
    else if (field == u"Target")
        actual = r.Target;
    QCOMPARE(actual, value);
}

void TestQuestionnaireReader::skipsByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QVariant>("skip1");
    QTest::addColumn<QString>("skipTo");

    QTest::newRow("image, Excel") << "image file"
                                  << "none" << QVariant(u"Excel"_s) << "none";
    QTest::newRow("image, target") << "image file"
                                   << "none" << QVariant(u"Later"_s) << "Later";
    QTest::newRow("image, null") << "image file"
                                 << "none" << QVariant() << "none";
    QTest::newRow("image, None") << "image file"
                                 << "none" << QVariant(u"None"_s) << "none";
    QTest::newRow("custom, list without p") << "custom"
                                            << "none(v2)" << QVariant(u"Later"_s) << "Later";
    QTest::newRow("custom, list only") << "custom"
                                       << "(v2)" << QVariant(u"Later"_s) << "none";
    QTest::newRow("custom, p given") << "custom"
                                     << "none(p2)" << QVariant(u"Later"_s) << "none";
    QTest::newRow("scale: no SkipTo") << "scale response"
                                      << "none" << QVariant(u"Later"_s) << "";
}

void TestQuestionnaireReader::skipsByType()
{
    QFETCH(QString, type);
    QFETCH(QString, parameters);
    QFETCH(QVariant, skip1);
    QFETCH(QString, skipTo);

    QVERIFY(read({item(type, u"x"_s, {{u"Parameters"_s, parameters}, {u"Skip1"_s, skip1}})}));
    QCOMPARE(Session().ItemTable[1].SkipTo, skipTo);
}

void TestQuestionnaireReader::goBackNeedsVersionFour_data()
{
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<bool>("goBack");

    QTest::newRow("4.2") << QVariant(4.2) << true;
    QTest::newRow("4") << QVariant(4.0) << true;
    QTest::newRow("3.9") << QVariant(3.9) << false;
    QTest::newRow("no info table") << QVariant() << false;
}

void TestQuestionnaireReader::goBackNeedsVersionFour()
{
    QFETCH(QVariant, version);
    QFETCH(bool, goBack);

    QVERIFY(read({item(u"Essay"_s, u"x"_s, {{u"GoBack"_s, true}})}, version));
    QCOMPARE(Session().ItemTable[1].GoBackOk, goBack);
}

void TestQuestionnaireReader::tableOrderAndPositions()
{
    Session().ItemPosition = 5;
    Session().ResponseColumn = 3;
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s),
                                          {item(u"Essay"_s, u"third"_s, {{u"QuestionNumber"_s, 3}}),
                                           item(u"Essay"_s, u"first"_s, {{u"QuestionNumber"_s, 1}}),
                                           item(u"Essay"_s, u"second"_s, {{u"QuestionNumber"_s, 2.5}})});
    Session().CurrentQuestionnaireFile = u"q1.que"_s;
    QVERIFY(ReadQuestionnaire());

    const SessionState &s = Session();
    QCOMPARE(int(s.CurrentQuestionnaire), 2); // "Q1.QUE" compared without regard to case
    QCOMPARE(int(s.ItemCount), 3);
    QCOMPARE(s.ItemTable[1].VarName, u"first"_s);
    QCOMPARE(s.ItemTable[2].VarName, u"second"_s);
    QCOMPARE(s.ItemTable[3].VarName, u"third"_s);
    QCOMPARE(s.ItemTable[0].VarName, QString());
    QCOMPARE(int(s.ItemTable[0].BGR), -1); // the block sentinel
    QCOMPARE(s.History.size(), 4);
    QCOMPARE(int(s.ItemPosition), 0);
    QCOMPARE(int(s.ResponseColumn), 0);

    // A second reading builds everything afresh.
    Session().History[2] = 7;
    Session().ItemTable[1].SeenYet = true;
    QVERIFY(ReadQuestionnaire());
    QCOMPARE(Session().History, (QList<qint16>{0, 0, 0, 0}));
    QCOMPARE(Session().ItemTable[1].SeenYet, false);
}

void TestQuestionnaireReader::duplicateVariablesListedOnceInTableOrder()
{
    QVERIFY(read({item(u"Essay"_s, u"none"_s), item(u"Essay"_s, u"age"_s), item(u"Essay"_s, u"none"_s),
                  item(u"Essay"_s, u"Age"_s), item(u"Essay"_s, u" age"_s), item(u"Essay"_s, u"none"_s)}));
    QCOMPARE(m_dialogs.prompts(),
             QStringList{u"Sorvanta has detected that the file 'q1.que' has the following duplicate variable "
                         "name(s):\r\rnone\rage\r\r\rBe sure to assign unique variable names to all items in "
                         "this file in order to avoid potential program error."_s});
    QCOMPARE(m_dialogs.shown().first().icon(), int(platform::Msg::Information));
    QCOMPARE(m_hooks.count(u"NextQuestion"_s), 1);

    m_dialogs.clear();
    QVERIFY(read({item(u"Essay"_s, u"a"_s), item(u"Essay"_s, u"A"_s)}));
    QCOMPARE(m_dialogs.prompts(), QStringList());
}

void TestQuestionnaireReader::errors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("itemCount");

    // Each error's number and text, then the document, the item and (for a
    // value that cannot be converted) the field it came from.
    QTest::newRow("no rows") << "empty"
                             << "3021No current record.\n\nIn <que>." << 0;
    QTest::newRow("null in the fifth row") << "null"
                                           << "94Invalid use of Null\n\nIn <que>, item 5 (v5), field BackSound." << 5;
    QTest::newRow("probe set not a number") << "probe"
                                            << "13Type mismatch\n\nIn <que>, item 1 (x), field Parameters." << 1;
    QTest::newRow("port marker without value") << "ttl"
                                               << "5Invalid procedure call or argument\n\nIn <que>, item 1 (x)." << 1;
    QTest::newRow("eleven pieces") << "eleven"
                                   << "9Subscript out of range\n\nIn <que>, item 1 (x)." << 1;
    QTest::newRow("pixels beyond 16 bits") << "overflow"
                                           << "6Overflow\n\nIn <que>, item 1 (x), field Parameters." << 1;
    QTest::newRow("missing column")
        << "column"
        << "3265Item not found in this collection: 'OmitConditions'.\n\nIn <que>, item 1 (x)." << 1;
    QTest::newRow("group above the count") << "group"
                                           << "9Subscript out of range\n\nIn <que>." << 2;
    QTest::newRow("missing file") << "missing"
                                  << "" << 0;
}

void TestQuestionnaireReader::errors()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, itemCount);

    QList<QVariantMap> rows;
    QStringList dropped;
    const auto withParameters = [](const QString &parameters) {
        return QList<QVariantMap>{item(u"Essay"_s, u"x"_s, {{u"Parameters"_s, parameters}})};
    };
    if (kind == u"null") {
        for (int i = 1; i <= 6; ++i)
            rows.append(item(u"Essay"_s, u"v%1"_s.arg(i), {{u"QuestionNumber"_s, i}}));
        rows[4].insert(u"BackSound"_s, QVariant());
    } else if (kind == u"probe") {
        rows = withParameters(u"(*abc)"_s);
    } else if (kind == u"ttl") {
        rows = withParameters(u"(<)"_s);
    } else if (kind == u"eleven") {
        rows = withParameters(u"(a,b,c,d,e,f,g,h,i,j,k)"_s);
    } else if (kind == u"overflow") {
        rows = withParameters(u"(h32768)"_s);
    } else if (kind == u"column") {
        rows = withParameters(u"none"_s);
        dropped = QStringList{u"OmitConditions"_s};
    } else if (kind == u"group") {
        rows = {item(u"Essay"_s, u"a"_s, {{u"WGR"_s, u"3"_s}}), item(u"Essay"_s, u"b"_s)};
    }

    if (kind == u"missing") {
        Session().CurrentQuestionnaireFile = u"gone.que"_s;
        QVERIFY(!ReadQuestionnaire());
        QCOMPARE(m_dialogs.prompts().size(), 1);
        QVERIFY(m_dialogs.prompts().first().startsWith(u"3024"_s));
    } else {
        QVERIFY(!read(rows, QVariant(4.2), dropped));
        message.replace(u"<que>"_s,
                        QDir::toNativeSeparators(QFileInfo(Session().CurrentQuestionnaireFile).absoluteFilePath()));
        QCOMPARE(m_dialogs.prompts(), QStringList{message});
    }
    QCOMPARE(m_dialogs.shown().first().icon(), 0);
    QCOMPARE(int(Session().ItemCount), itemCount);
    // The questionnaire does not start, and the session is not left hanging.
    QCOMPARE(m_hooks.count(u"NextQuestion"_s), 0);
    QCOMPARE(m_hooks.count(u"EndSession"_s), 1);
}

QTEST_MAIN(TestQuestionnaireReader)
#include "tst_questionnairereader.moc"
