// Page copies of custom pages and the tags replaced in them.
#include "support/FrameworkFixture.h"

#include "runner/engine/DataOutputServices.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/web/PageTags.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The response workbook's text replacement, as the page copy calls it.
struct RecordingWorkbook final : DataOutputServices
{
    RecordingWorkbook() { DataOutputServices::setInstance(this); }
    ~RecordingWorkbook() override { DataOutputServices::setInstance(nullptr); }
    void ReplaceTextXLS(QString &text, bool html) override { texts << (html ? u"html:"_s : QString()) + text; }
    QStringList texts;
};

} // namespace

class TestPageTags : public QObject
{
    Q_OBJECT

private slots:
    void copyNames_data();
    void copyNames();
    void copyPathChangesOnlyTheFileName();
    void fixedTags_data();
    void fixedTags();
    void fontSizes_data();
    void fontSizes();
    void substitutionBlock_data();
    void substitutionBlock();
    void substitutionThatFeedsItself();
    void makePageCopy();
    void pagesShownAsTheyStand();
};

void TestPageTags::copyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("copy");
    QTest::newRow("machine code") << u"Intro.htm"_s << u"A1 "_s << u"Intro_TEMPA1 .htm"_s;
    QTest::newRow("no machine code") << u"Intro.htm"_s << u"   "_s << u"Intro_TEMP   .htm"_s;
    QTest::newRow("two dots") << u"a.b.htm"_s << u"XYZ"_s << u"a_TEMPXYZ.b_TEMPXYZ.htm"_s;
    QTest::newRow("no dot: no copy") << u"Intro"_s << u"   "_s << QString();
}

void TestPageTags::copyNames()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, copy);
    QCOMPARE(PageTags::copyFileName(name, code), copy);
}

void TestPageTags::copyPathChangesOnlyTheFileName()
{
    QCOMPARE(PageTags::copyPath(u"/exp/intro.htm/Intro.htm"_s, u"   "_s), u"/exp/intro.htm/Intro_TEMP   .htm"_s);
    QCOMPARE(PageTags::copyPath(u"/exp/intro/intro"_s, u"   "_s), QString());
}

void TestPageTags::fixedTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("goback in capitals") << u"<SV.GOBACK>"_s << u"True"_s;
    QTest::newRow("seen yet") << u"<sv.seenyet>"_s << u"False"_s;
    QTest::newRow("font size 12 at 1.25") << u"<sv.fontsize>"_s << u"15pt"_s;
    QTest::newRow("response font size") << u"<sv.fontsize2>"_s << u"12.5pt"_s;
    QTest::newRow("back colour") << u"<sv.bgcolor>"_s << u"#4080FF"_s;
    QTest::newRow("text colour") << u"<sv.color2>"_s << u"#000000"_s;
    QTest::newRow("subject escaped") << u"<input value=\"<sv.subject>\">"_s
                                     << u"<input value=\"&lt;b&gt;&amp;&quot;&#39;\">"_s;
    QTest::newRow("condition") << u"<sv.condition>"_s << u"2"_s;
    QTest::newRow("label 1 and 10 apart") << u"<sv.text1>|<sv.text10>"_s << u"one|ten"_s;
    QTest::newRow("point label, skip") << u"<sv.label2>,<sv.skipto3>,<sv.skipto>"_s << u"mid,end,next"_s;
    QTest::newRow("sizes") << u"<sv.h>x<sv.w>@<sv.t>,<sv.l>;<sv.d>"_s << u"40x300@10,20;5000"_s;
    QTest::newRow("background") << u"<sv.bg>:<sv.bg.t>,<sv.bg.l>,<sv.bg.w>,<sv.bg.h>"_s << u"back.jpg:1,2,3,4"_s;
    QTest::newRow("range, spacing") << u"<sv.r.lo>-<sv.r.hi>/<sv.s>"_s << u"0.1-7/1.5"_s;
    QTest::newRow("codes") << u"<sv.k>,<sv.o>,<sv.q>,<sv.m>,<sv.$>,<sv.c>,<sv.p>,<sv.ttl>"_s
                           << u"2,1,target,##,calm,cmd,(p5),1:888"_s;
    QTest::newRow("no password") << u"[<sv.x>]"_s << u"[]"_s;
    QTest::newRow("file, variable") << u"<sv.filename>/<sv.varname>"_s << u"page.htm/q7"_s;
    QTest::newRow("styles as written") << u"<sv.styles>"_s << u"<style>b{}</style>\n"_s;
    QTest::newRow("wording with its answers escaped") << u"<sv.wording>"_s << u"<b>Hi</b> &lt;i&gt;"_s;
    QTest::newRow("fonts") << u"<sv.font>,<sv.font2>"_s << u"Arial,Courier"_s;
}

void TestPageTags::fixedTags()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    FrameworkFixture fixture;
    SessionState &s = Session();
    s.Identity.SubjectId = u"<b>&\"'"_s;
    s.Identity.ConditionCode = u"2"_s;
    s.WebStyleText = u"<style>b{}</style>\n"_s;
    s.Preferences.QuestionBackColour = qint32(0x00FF8040);
    s.Preferences.QuestionFont.Size = 12;
    s.Preferences.ResponseFont = {u"Courier"_s, 10};
    FrameworkState::instance().FontScaleFactor = 1.25f;
    FrameworkState::instance().Wording2Html = u"<b>Hi</b> &lt;i&gt;"_s;
    ItemRecord &r = fixture.item(1);
    r.GoBackOk = true;
    r.TL[1] = u"one"_s;
    r.TL[10] = u"ten"_s;
    r.PL[2] = u"mid"_s;
    r.Skip[3] = u"end"_s;
    r.SkipTo = u"next"_s;
    r.Height = 40, r.Width = 300, r.Top = 10, r.Left = 20, r.Duration = 5000;
    r.BG = {u"back.jpg"_s, 1, 2, 3, 4};
    r.RangeLo = 0.1f, r.RangeHi = 7, r.Spacing = 1.5f;
    r.Variables = 2, r.Onset = 1, r.Target = u"target"_s, r.Mask = u"##"_s, r.QuickStyle = u"calm"_s;
    r.ComLinePar = u"cmd"_s, r.ParVal = u"(p5)"_s, r.TTL = u"1:888"_s;
    r.Password = u"secret"_s;
    r.File = u"page.htm"_s;
    r.VarName = u"q7"_s;
    QCOMPARE(PageTags::applyFixedTags(text), expected);
}

void TestPageTags::fontSizes_data()
{
    QTest::addColumn<float>("points");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 12.0f << 1.25f << u"15pt"_s;
    QTest::newRow("half down to even") << 10.25f << 1.0f << u"10.2pt"_s;
    QTest::newRow("half up to even") << 10.75f << 1.0f << u"10.8pt"_s;
    QTest::newRow("one decimal") << 11.0f << 1.5f << u"16.5pt"_s;
}

void TestPageTags::fontSizes()
{
    QFETCH(float, points);
    QFETCH(float, factor);
    QFETCH(QString, text);
    QCOMPARE(PageTags::fontSizeText(points, factor), text);
}

void TestPageTags::substitutionBlock_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words run together, any case")
        << u"Colour: colour/COLOUR<!--sv.subs\nsv.sub \"colour\"= dark blue\n-->"_s
        << u"darkblue: darkblue/darkblue<!--sv.subs\nsv.sub \"darkblue\"= dark blue\n-->"_s;
    QTest::newRow("nothing after '=', more text follows")
        << u"[gone]<!--sv.subs\nsv.sub \"gone\"=\nmore"_s << u"[]<!--sv.subs\nsv.sub \"\"=\nmore"_s;
    QTest::newRow("only a line end follows: not used")
        << u"[kept]<!--sv.subs\nsv.sub \"kept\"=\r\n"_s << u"[kept]<!--sv.subs\nsv.sub \"kept\"=\r\n"_s;
    QTest::newRow("no line break: not used")
        << u"[kept]<!--sv.subs\nsv.sub \"kept\"=value"_s << u"[kept]<!--sv.subs\nsv.sub \"kept\"=value"_s;
    QTest::newRow("only the first block") << u"a b<!--sv.subs\nsv.sub \"a\"=xyz\n<!--sv.subs\nsv.sub \"b\"=yyy\n"_s
                                          << u"xyz b<!--sv.subs\nsv.sub \"xyz\"=xyz\n<!--sv.subs\nsv.sub \"b\"=yyy\n"_s;
    QTest::newRow("a value of two characters with its line end: not used")
        << u"[ab]<!--sv.subs\nsv.sub \"ab\"=x\n"_s << u"[ab]<!--sv.subs\nsv.sub \"ab\"=x\n"_s;
    QTest::newRow("no block") << u"plain page"_s << u"plain page"_s;
}

void TestPageTags::substitutionBlock()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(PageTags::applySubstitutionBlock(page), expected);
}

// Each entry replaces in the whole text, its own block and the values of the
// entries before it included: a value holding its name triples the text at
// every entry. Forty such entries ended no more (3^40 characters); the text
// stops growing at a bound, the entries before it applied.
void TestPageTags::substitutionThatFeedsItself()
{
    QString page = u"a<!--sv.subs\n"_s;
    for (int i = 0; i < 40; ++i)
        page += u"sv.sub \"a\"=aaa\n"_s;
    QElapsedTimer timer;
    timer.start();
    const QString text = PageTags::applySubstitutionBlock(page);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(text.size() > 1000000 && text.size() < 16 * 1024 * 1024);
    QVERIFY(text.startsWith(u"aaaaaaaaa"_s) && text.contains(u"<!--sv.subs"_s));
}

void TestPageTags::makePageCopy()
{
    FrameworkFixture fixture;
    Session().Identity.SubjectId = u"S<1>"_s;
    Session().Identity.ConditionCode = u"3"_s;
    Session().Preferences.StationCode = u"A1 "_s;
    Session().ResponsesXLSActive = -1;
    RecordingWorkbook workbook;
    const QString page = QDir(fixture.folder.path()).filePath(u"Intro.htm"_s);
    // An entry named like a fixed tag wins; a value holding a tag has it replaced.
    const QByteArray original = "<p><sv.subject> <sv.condition> <mine></p>\n"
                                "<!--sv.subs\nsv.sub \"<sv.subject>\"=own\nsv.sub \"<mine>\"=<sv.condition>\n-->";
    writeBytes(page, original);

    const QString copy = PageTags::MakePageCopy(page);
    QCOMPARE(copy, QDir(fixture.folder.path()).filePath(u"Intro_TEMPA1 .htm"_s));
    const QByteArray written = readBytes(copy);
    QVERIFY2(written.startsWith("<p>own 3 3</p>\n"), written.constData());
    QVERIFY(written.endsWith("\r\n"));
    QCOMPARE(readBytes(page), original);
    // The workbook's names come last, escaped for the page.
    QCOMPARE(workbook.texts, QStringList{u"html:"_s + QString::fromUtf8(written.chopped(2))});

    // The copy itself is shown as it stands.
    QCOMPARE(PageTags::MakePageCopy(copy), QString());
}

void TestPageTags::pagesShownAsTheyStand()
{
    FrameworkFixture fixture;
    const QDir folder(fixture.folder.path());
    writeBytes(folder.filePath(u"nodot"_s), "<sv.subject>");
    QCOMPARE(PageTags::MakePageCopy(folder.filePath(u"nodot"_s)), QString());
    QCOMPARE(readBytes(folder.filePath(u"nodot"_s)), QByteArray("<sv.subject>"));
    QCOMPARE(PageTags::MakePageCopy(folder.filePath(u"missing.htm"_s)), QString());
    QCOMPARE(PageTags::MakePageCopy(u"http://example.org/page.htm"_s), QString());
    QCOMPARE(folder.entryList(QDir::Files), QStringList{u"nodot"_s});
}

QTEST_MAIN(TestPageTags)
#include "tst_pagetags.moc"
