// The runner's half of the custom-item hand-over: the item folder, the item
// file byte for byte, and the answer text taken apart.
#include "runner/items/program/CustomHandOver.h"

#include <QFile>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

ItemRecord fixtureItem()
{
    ItemRecord item;
    item.Type = u"custom"_s;
    item.Height = 300;
    item.Width = 400;
    item.Top = -20;
    item.Left = 15;
    item.Duration = 12000;
    item.Wording = u"First paragraph.\r\nSecond, with caf\u00e9."_s;
    item.Wording2 = u"  earlier wording  "_s;
    item.VarName = u"choice"_s;
    item.TL[1] = u"Left"_s;
    item.TL[2] = u"Right, or not"_s;
    item.PL[1] = u"1"_s;
    item.Skip[2] = u"+1"_s;
    item.BG = {u"back.jpg"_s, 10, 20, 30, 40};
    item.BS.FileName = u"tone.wav"_s;
    item.BV = {u"none"_s, 1, 2, 3, 4};
    item.WGR = 2;
    item.BGR = 3;
    item.WGR2 = 4;
    item.BGR2 = 5;
    item.ComLinePar = u"--press left"_s;
    item.File = u"tasks\\leftright.exe"_s;
    item.ParVal = u"7"_s;
    item.SkipTo = u"final"_s;
    item.WriteData = true;
    item.WriteText = 1;
    item.Target = u"target"_s;
    item.Omit = 1;
    item.Password = u"never written"_s;
    item.Onset = 250;
    item.GoBackOk = true;
    item.Spacing = 4.2f;
    item.RangeLo = -1.5f;
    item.RangeHi = 1e20f;
    item.Mask = u"##"_s;
    item.QuickStyle = u"big.svq"_s;
    item.Variables = 2;
    item.Warning = u"careful"_s;
    item.TTL = u"255:888:10"_s;
    item.WriteTime = true;
    item.Probe = 3;
    item.InputMode = u'k';
    return item;
}

PreferenceSet fixtureLook()
{
    PreferenceSet look;
    look.QuestionBackColour = 16777215;
    look.QuestionTextColour = 255;
    look.QuestionFont = {u"Arial"_s, 9.75f, true, false}; // bold, not italic
    look.ResponseBackColour = 0;
    look.ResponseTextColour = 65280;
    look.ResponseFont = {u"Times New Roman"_s, 12.0f, false, true}; // italic
    return look;
}

SessionIdentity fixtureIdentity(const QString &subject = u"P7"_s)
{
    SessionIdentity identity;
    identity.SubjectId = subject;
    identity.ConditionCode = u"2"_s;
    identity.ExperimentFolder = u"/studies/lab"_s;
    return identity;
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void itemFolder_data();
    void itemFolder();
    void itemFileIsByteForByte();
    void wordingParagraphsShareOneLine();
    void codesWithCommasKeepTheirLines();
    void formsOfNumbers_data();
    void formsOfNumbers();
    void answerIsSplit_data();
    void answerIsSplit();
};

void TestHandOver::itemFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::newRow("bare name") << u"item.exe"_s << u"/studies/lab\\"_s;
    QTest::newRow("relative folder") << u"tasks\\item.exe"_s << u"/studies/lab\\tasks\\"_s;
    QTest::newRow("drive path") << u"c:\\tasks\\item.exe"_s << u"c:\\tasks\\"_s;
    QTest::newRow("colon without backslash") << u"c:item.exe"_s << u"/studies/lab\\"_s;
    QTest::newRow("leading backslash") << u"\\tasks\\item.exe"_s << u"/studies/lab\\\\tasks\\"_s;
}

void TestHandOver::itemFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QCOMPARE(CustomHandOver::ItemFolder(file, u"/studies/lab"_s), folder);
}

void TestHandOver::itemFileIsByteForByte()
{
    const QStringList lines = CustomHandOver::ItemLines(fixtureIdentity(), fixtureLook(), fixtureItem());
    QCOMPARE(lines.size(), CustomHandOver::ItemFileLines);
    QFile expected(QStringLiteral(SUITE_TEST_DATA "/current_question.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QByteArray bytes = CustomHandOver::ItemFileBytes(lines, u"0123456789abcdef0123456789abcdef"_s);
    QCOMPARE(bytes, expected.readAll());
}

void TestHandOver::wordingParagraphsShareOneLine()
{
    const QStringList lines = CustomHandOver::ItemLines(fixtureIdentity(), fixtureLook(), fixtureItem());
    QCOMPARE(lines.at(20), u"First paragraph.\nSecond, with caf\u00e9."_s);
    // Only the CR LF pairs end lines: 98 of them, and the token's.
    const QByteArray bytes = CustomHandOver::ItemFileBytes(lines, u"t"_s);
    QCOMPARE(bytes.count("\r\n"), 99);
    QVERIFY(bytes.contains("First paragraph.\nSecond, with caf\xe9."));
}

void TestHandOver::codesWithCommasKeepTheirLines()
{
    const QStringList lines = CustomHandOver::ItemLines(fixtureIdentity(u"a,b"_s), fixtureLook(), fixtureItem());
    QCOMPARE(lines.size(), CustomHandOver::ItemFileLines);
    QCOMPARE(lines.at(0), u"\"a,b\""_s);
    QCOMPARE(lines.at(1), u"2"_s);
    // A value holding both a quote and a comma cannot be quoted: it loses its commas.
    const QStringList quoted =
        CustomHandOver::ItemLines(fixtureIdentity(u"say \"hi\", now"_s), fixtureLook(), fixtureItem());
    QCOMPARE(quoted.at(0), u"say \"hi\" now"_s);
}

void TestHandOver::formsOfNumbers_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("fontSize");
    QTest::newRow("whole") << 12.0f << u"12"_s << u"12"_s;
    QTest::newRow("quarter") << 9.75f << u"9.75"_s << u"9.75"_s;
    QTest::newRow("not exact in binary") << 4.2f << u"4.2"_s << u"4.2"_s;
    QTest::newRow("many decimals") << 10.123456f << u"10.12346"_s << u"10.1235"_s;
    QTest::newRow("negative") << -0.25f << u"-0.25"_s << u"-0.25"_s;
    QTest::newRow("large") << 1e20f << u"1E+20"_s << u"100000002004087734272"_s;
}

void TestHandOver::formsOfNumbers()
{
    QFETCH(float, value);
    QFETCH(QString, single);
    QFETCH(QString, fontSize);
    QCOMPARE(CustomHandOver::SingleText(value), single);
    QCOMPARE(CustomHandOver::FontSizeText(value), fontSize);
}

void TestHandOver::answerIsSplit_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("variables");
    QTest::addColumn<QStringList>("responses");
    QTest::addColumn<QList<qint32>>("times");
    QTest::addColumn<QString>("skip");
    QTest::newRow("one answer") << QByteArray("left,640,none\0", 14) << 1 << QStringList{u"left"_s}
                                << QList<qint32>{640} << u"none"_s;
    QTest::newRow("no variables counts as one")
        << QByteArray("left,640,final") << 0 << QStringList{u"left"_s} << QList<qint32>{640} << u"final"_s;
    QTest::newRow("empty time and rounded time")
        << QByteArray("a,b,,12.7,none") << 2 << QStringList{u"a"_s, u"b"_s} << QList<qint32>{0, 13} << u"none"_s;
    QTest::newRow("time with text after its number")
        << QByteArray("x,55ms,+2") << 1 << QStringList{u"x"_s} << QList<qint32>{55} << u"+2"_s;
    QTest::newRow("too few parts") << QByteArray("only") << 2 << QStringList{u"only"_s, QString()}
                                   << QList<qint32>{0, 0} << u"none"_s;
    QTest::newRow("text ends at the NUL byte")
        << QByteArray("r,1,s\0,9,9", 10) << 1 << QStringList{u"r"_s} << QList<qint32>{1} << u"s"_s;
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9,2,none") << 1 << QStringList{u"caf\u00e9"_s}
                                  << QList<qint32>{2} << u"none"_s;
    QTest::newRow("time beyond 32 bits") << QByteArray("a,1e12,none") << 1 << QStringList{u"a"_s} << QList<qint32>{0}
                                         << u"none"_s;
}

void TestHandOver::answerIsSplit()
{
    QFETCH(QByteArray, data);
    QFETCH(int, variables);
    QFETCH(QStringList, responses);
    QFETCH(QList<qint32>, times);
    QFETCH(QString, skip);
    const CustomHandOver::Answer answer = CustomHandOver::SplitAnswer(data, variables);
    QCOMPARE(answer.responses, responses);
    QCOMPARE(answer.responseTimes, times);
    QCOMPARE(answer.skipTarget, skip);
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
