// PrepareItemForm: QuickStyle, start actions, styling, wording layout, gates.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "platform/SettingsStore.h"
#include "runner/engine/ColourNumber.h"
#include "runner/items/framework/ItemPreparation.h"
#include "runner/items/framework/ItemStartActions.h"
#include "runner/items/framework/ItemStyling.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

class TestPreparation : public QObject
{
    Q_OBJECT

private slots:
    void colourNumbers();
    void quickStyleChoice_data();
    void quickStyleChoice();
    void stylingFromPreferences();
    void scaleControlsByPointCount_data();
    void scaleControlsByPointCount();
    void wordingLayoutCodes_data();
    void wordingLayoutCodes();
    void answerBoxes();
    void gates();
    void itemCommand_data();
    void itemCommand();
    void markers_data();
    void markers();
    void timeStamps();
    void timeStampFileNotAccessible();
};

using namespace Qt::StringLiterals;

namespace {

// Prepares a window for the current item, as its load step would.
void prepare(QWidget &window)
{
    Session().ActiveItemForm = &window;
    ItemPreparation::PrepareItemForm();
}

QColor textColour(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}
QColor backColour(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

} // namespace

void TestPreparation::colourNumbers()
{
    QCOMPARE(ColourNumber::toColor(255), QColor(255, 0, 0));
    QCOMPARE(ColourNumber::toColor(65280), QColor(0, 255, 0));
    QCOMPARE(ColourNumber::toColor(16711680), QColor(0, 0, 255));
    QCOMPARE(ColourNumber::toColor(1 + 256 * 2 + 65536 * 3), QColor(1, 2, 3));
    QCOMPARE(ColourNumber::fromColor(QColor(1, 2, 3)), 1 + 256 * 2 + 65536 * 3);
}

void TestPreparation::quickStyleChoice_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("fileStyle");
    QTest::addColumn<QString>("itemStyle");
    QTest::addColumn<QStringList>("loaded");
    QTest::newRow("file level, row style") << 0 << "warm"
                                           << "cold" << QStringList{u"warm"_s};
    QTest::newRow("file level, none") << 0 << ""
                                      << "cold" << QStringList{};
    QTest::newRow("item 1: row wins over item off") << 1 << "warm"
                                                    << "off" << QStringList{u"warm"_s};
    QTest::newRow("item 1: own style") << 1 << ""
                                       << "cold" << QStringList{u"cold"_s};
    QTest::newRow("item 2: row not used") << 2 << "warm"
                                          << "" << QStringList{};
    QTest::newRow("item 3: own style") << 3 << "warm"
                                       << "cold.svq" << QStringList{u"cold.svq"_s};
    QTest::newRow("off in capitals reloads preferences") << 2 << ""
                                                         << "OFF" << QStringList{u""_s};
    QTest::newRow("a name may not climb out") << 2 << ""
                                              << "..\\..\\x" << QStringList{};
}

void TestPreparation::quickStyleChoice()
{
    QFETCH(int, item);
    QFETCH(QString, fileStyle);
    QFETCH(QString, itemStyle);
    QFETCH(QStringList, loaded);
    FrameworkFixture f;
    Session().FileList[1].QuickStyle = fileStyle;
    for (int i = 1; i <= 5; ++i)
        f.item(i).QuickStyle = itemStyle;
    if (item == 0)
        f.presentFile();
    else
        f.present(item);
    TestItemWindow window;
    prepare(window);
    QCOMPARE(f.shell.loaded, loaded);
}

void TestPreparation::stylingFromPreferences()
{
    FrameworkFixture f;
    PreferenceSet &p = Session().Preferences;
    p.QuestionFont = {QStringLiteral("DejaVu Serif"), 20.0f, true, true};
    p.ResponseFont = {QStringLiteral("DejaVu Sans Mono"), 9.0f, false, true};
    p.QuestionBackColour = 0x00102030;
    p.QuestionTextColour = 0x000000FF;
    p.ResponseBackColour = 0x0000FF00;
    p.ResponseTextColour = 0x00FF0000;
    Session().Settings.RightAlign = true;
    Session().Settings.CharacterSet = 161;
    f.item(1).Wording = QStringLiteral("Your name?");

    TestItemWindow window(QStringLiteral("fFillBlank"));
    QLabel *under = new QLabel(window.Picture1());
    under->setObjectName(QStringLiteral("lFillBlank"));
    auto *answer = new QLineEdit(window.Picture1());
    answer->setObjectName(QStringLiteral("txFillBlank"));
    auto *box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("Box(1)"));
    prepare(window);

    QCOMPARE(backColour(&window), QColor(Qt::black));
    QCOMPARE(backColour(window.Picture1()), QColor(0x30, 0x20, 0x10));
    QLabel *q = window.question;
    QCOMPARE(q->text(), QStringLiteral("Your name?"));
    QCOMPARE(q->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(q->font().pointSizeF(), 20.0);
    QVERIFY(q->font().bold() && q->font().italic());
    QCOMPARE(textColour(q), QColor(255, 0, 0));
    QCOMPARE(ItemStyling::alignment(q), 1);
    QCOMPARE(q->property("CharacterSet").toInt(), 161);
    // The label under the box takes name and size only.
    QCOMPARE(under->font().pointSizeF(), 20.0);
    QVERIFY(!under->font().bold());
    QCOMPARE(ItemStyling::alignment(under), 0);
    QCOMPARE(answer->font().family(), QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(answer->font().italic());
    QCOMPARE(answer->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(answer->palette().color(QPalette::Base), QColor(0, 255, 0));
    QCOMPARE(ItemStyling::alignment(answer), 1);
    QCOMPARE(ItemStyling::alignment(box), 0); // the letter boxes never align right
    QCOMPARE(box->palette().color(QPalette::Base), QColor(0, 255, 0));
}

void TestPreparation::scaleControlsByPointCount_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("styled");
    QTest::newRow("five points") << "5" << 5;
    QTest::newRow("no points") << "0" << 0;
    QTest::newRow("more than the window has") << "14" << 12;
    QTest::newRow("not a number") << "?" << 0;
}

void TestPreparation::scaleControlsByPointCount()
{
    QFETCH(QString, points);
    QFETCH(int, styled);
    FrameworkFixture f;
    Session().Preferences.QuestionFont = {QStringLiteral("DejaVu Serif"), 17.0f, false, false};
    Session().Settings.CharacterSet = -1;
    f.item(1).ParVal = points;
    TestItemWindow window(QStringLiteral("fScale"));
    QList<QLabel *> labels;
    QList<QPushButton *> buttons;
    for (int i = 1; i <= 12; ++i) {
        labels << new QLabel(window.Picture1());
        labels.last()->setObjectName(QStringLiteral("lText(%1)").arg(i));
        buttons << new QPushButton(window.Picture1());
        buttons.last()->setObjectName(QStringLiteral("bResponse(%1)").arg(i));
        QFont bold = buttons.last()->font();
        bold.setBold(true);
        bold.setPointSize(8);
        buttons.last()->setFont(bold);
    }
    prepare(window);
    for (int i = 0; i < 12; ++i) {
        const bool expected = i < styled;
        QCOMPARE(labels[i]->font().family() == QStringLiteral("DejaVu Serif"), expected);
        QCOMPARE(buttons[i]->font().family() == QStringLiteral("DejaVu Serif"), expected);
        // Buttons keep their design size and face.
        QCOMPARE(buttons[i]->font().pointSize(), 8);
        QVERIFY(buttons[i]->font().bold());
        QVERIFY(!labels[i]->property("CharacterSet").isValid());
    }
    // The scale window sets its caption itself.
    QCOMPARE(window.question->text(), QStringLiteral("design caption"));
}

void TestPreparation::wordingLayoutCodes_data()
{
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("answer"); // answer to v1
    QTest::addColumn<bool>("rightAlign");
    QTest::addColumn<QString>("wording2");
    QTest::addColumn<QRect>("geometry"); // pixels; design geometry is 40,40,560,120
    QTest::addColumn<int>("alignment");
    const QRect design(40, 40, 560, 120);
    QTest::newRow("top and centre") << "How old? param(t100, a2)"
                                    << "" << false << "How old? " << QRect(40, 100, 560, 120) << 2;
    QTest::newRow("right align wins") << "How old? param(t100, a2)"
                                      << "" << true << "How old? " << QRect(40, 100, 560, 120) << 1;
    QTest::newRow("capital P is no list") << "How old? Param(t100)"
                                          << "" << false << "How old? Param(t100)" << design << 0;
    QTest::newRow("unclosed list") << "How old? param(t100,\r\na2"
                                   << "" << false << "How old? param(t100,a2" << design << 0;
    QTest::newRow("unclosed list ending in the word") << "Q param(t100 param"
                                                      << "" << false << "Q param(t100 " << design << 0;
    QTest::newRow("zero and unknown codes") << "Q param(t0,a0,a3,t2)"
                                            << "" << false << "Q " << QRect(40, 2, 560, 120) << 0;
    QTest::newRow("all four") << "Q param(l10,t20,w300,h50)"
                              << "" << false << "Q " << QRect(10, 20, 300, 50) << 0;
    QTest::newRow("fractions of the screen") << "Q param(l0.5,t0.5)"
                                             << "" << false << "Q " << QRect(400, 300, 560, 120) << 0;
    QTest::newRow("list over two lines") << "Q\r\nsecond param(t100,\r\na1)"
                                         << "" << false << "Q\r\nsecond " << QRect(40, 100, 560, 120) << 1;
    QTest::newRow("tag gives a number") << "Q <v1> param(t<v1>)"
                                        << "150" << false << "Q 150 " << QRect(40, 150, 560, 120) << 0;
    QTest::newRow("an answer cannot open a list")
        << "You said <v1>"
        << "param(t300,a1)" << false << "You said param(t300,a1)" << design << 0;
    QTest::newRow("an answer cannot add pieces") << "Q param(t<v1>)"
                                                 << "100,a2" << false << "Q " << QRect(40, 100, 560, 120) << 0;
    QTest::newRow("eleven pieces keep the text")
        << "Q param(a1,a1,a1,a1,a1,a1,a1,a1,a1,t50,h9)"
        << "" << false << "Q param(a1,a1,a1,a1,a1,a1,a1,a1,a1,t50,h9)" << QRect(40, 50, 560, 120) << 1;
}

void TestPreparation::wordingLayoutCodes()
{
    QFETCH(QString, wording);
    QFETCH(QString, answer);
    QFETCH(bool, rightAlign);
    QFETCH(QString, wording2);
    QFETCH(QRect, geometry);
    QFETCH(int, alignment);
    FrameworkFixture f;
    Session().Settings.RightAlign = rightAlign;
    Session().AnswerList.append({QStringLiteral("v1"), answer});
    Session().AnswerCount = 1;
    f.item(1).Wording = wording;
    TestItemWindow window;
    window.question->setGeometry(40, 40, 560, 120);
    prepare(window);
    QCOMPARE(f.item(1).Wording2, wording2);
    QCOMPARE(f.item(1).Wording, wording);
    QCOMPARE(window.question->text(), wording2);
    QCOMPARE(window.question->geometry(), geometry);
    QCOMPARE(ItemStyling::alignment(window.question), alignment);
}

void TestPreparation::answerBoxes()
{
    FrameworkFixture f;
    {
        f.item(1).Top = 120;
        f.item(1).Left = 30;
        TestItemWindow window(QStringLiteral("fFillBlank"));
        auto *box = new QLineEdit(window.Picture1());
        box->setObjectName(QStringLiteral("txFillBlank"));
        box->setGeometry(100, 200, 300, 30);
        auto *label = new QLabel(window.Picture1());
        label->setObjectName(QStringLiteral("lFillBlank"));
        label->setGeometry(100, 250, 300, 20);
        auto *letter = new QLineEdit(&window);
        letter->setObjectName(QStringLiteral("Box(24)"));
        letter->setGeometry(5, 6, 20, 20);
        prepare(window);
        QCOMPARE(box->geometry(), QRect(30, 120, 300, 30));
        QCOMPARE(label->geometry(), QRect(100, 120 + 44, 300, 20)); // 660 twips below
        QCOMPARE(letter->geometry(), QRect(5, 120, 20, 20));
    }
    {
        f.item(1).Top = 0;
        f.item(1).Left = 0;
        TestItemWindow window(QStringLiteral("fThoughtListing"));
        auto *box = new QLineEdit(window.Picture1());
        box->setObjectName(QStringLiteral("TextThoughtBox"));
        box->setGeometry(100, 200, 300, 30);
        auto *hint = new QLabel(window.Picture1());
        hint->setObjectName(QStringLiteral("Label2"));
        hint->setGeometry(100, 400, 300, 20);
        prepare(window);
        QCOMPARE(box->geometry(), QRect(100, 200, 300, 30));
        QCOMPARE(hint->geometry(), QRect(100, 255, 300, 20)); // 25 pixels under the box
    }
}

void TestPreparation::gates()
{
    FrameworkFixture f;
    Session().Preferences.QuestionBackColour = 0x00FFFFFF;
    f.item(1).Wording = QStringLiteral("Shown <x>");
    {
        TestItemWindow window(QStringLiteral("fHtml"));
        prepare(window);
        QCOMPARE(backColour(&window), QColor(Qt::black));
        QVERIFY(!window.Picture1()->autoFillBackground());
        QCOMPARE(window.question->text(), QStringLiteral("design caption"));
        QVERIFY(f.item(1).Wording2.isEmpty());
    }
    {
        f.item(1).Type = QStringLiteral("custom");
        TestItemWindow window(QStringLiteral("fHtml"));
        prepare(window);
        QCOMPARE(f.item(1).Wording2, QStringLiteral("Shown <x>"));
        QCOMPARE(window.question->text(), QStringLiteral("Shown <x>"));
    }
    {
        f.item(1).Wording2.clear();
        TestItemWindow window(QStringLiteral("fImage"));
        prepare(window);
        QCOMPARE(backColour(window.Picture1()), QColor(Qt::white));
        QVERIFY(f.item(1).Wording2.isEmpty());
        QCOMPARE(window.question->text(), QStringLiteral("design caption"));
    }
    {
        f.item(1).Wording = QStringLiteral("none");
        TestItemWindow window(QStringLiteral("fInstruction"));
        prepare(window);
        QCOMPARE(window.question->text(), QStringLiteral("design caption"));
    }
}

void TestPreparation::itemCommand_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("started"); // program, then arguments
    QTest::newRow("program with arguments") << "fScale" << 1 << "notepad.exe \"my file.txt\" -x"
                                            << QStringList{u"notepad.exe"_s, u"my file.txt"_s, u"-x"_s};
    QTest::newRow("shell text stays an argument")
        << "fScale" << 1 << "prog a;rm -rf b|c" << QStringList{u"prog"_s, u"a;rm"_s, u"-rf"_s, u"b|c"_s};
    QTest::newRow("-mouse starts nothing") << "fScale" << 1 << "-Mouse" << QStringList{};
    QTest::newRow("+mouse starts nothing") << "fScale" << 1 << "+mouse" << QStringList{};
    QTest::newRow("executable window uses it itself") << "fExecutable" << 1 << "prog" << QStringList{};
    QTest::newRow("custom window uses it itself") << "fCustom" << 1 << "prog" << QStringList{};
    QTest::newRow("experiment-level file") << "fImage" << 0 << "prog" << QStringList{};
}

void TestPreparation::itemCommand()
{
    QFETCH(QString, window);
    QFETCH(int, item);
    QFETCH(QString, command);
    QFETCH(QStringList, started);
    FrameworkFixture f;
    f.item(1).ComLinePar = command;
    Session().FileList[1].ComLinePar = command;
    if (item == 0)
        f.presentFile();
    TestItemWindow form(window);
    prepare(form);
    if (started.isEmpty()) {
        QVERIFY(f.launcher.started.isEmpty());
    } else {
        QCOMPARE(f.launcher.started.size(), 1);
        QCOMPARE(f.launcher.started.first().program, started.first());
        QCOMPARE(f.launcher.started.first().arguments, started.mid(1));
        QVERIFY(!f.launcher.started.first().waited);
    }
}

void TestPreparation::markers_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("comPortOpen");
    QTest::addColumn<QString>("allowedPorts"); // empty: the default setting
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("pulse") << "255:888:10" << false << "" << QStringList{u"SendTTL(888,255,10)"_s};
    QTest::newRow("value stays") << "255:888" << false << "" << QStringList{u"SendTTL(888,255,0)"_s};
    QTest::newRow("rounded halves to even") << "2.5:888" << false << "" << QStringList{u"SendTTL(888,2,0)"_s};
    QTest::newRow("port not allowed") << "255:889:10" << false << "" << QStringList{};
    QTest::newRow("allowed by setting") << "1:889" << false << "&H379, 0x37A" << QStringList{u"SendTTL(889,1,0)"_s};
    QTest::newRow("value not a number") << "x:888" << false << "" << QStringList{};
    QTest::newRow("value beyond 16 bits") << "70000:888" << false << "" << QStringList{};
    QTest::newRow("serial, port open") << "go" << true << "" << QStringList{u"MSC_Send(go)"_s};
    QTest::newRow("serial, port closed") << "go" << false << "" << QStringList{};
}

void TestPreparation::markers()
{
    QFETCH(QString, marker);
    QFETCH(bool, comPortOpen);
    QFETCH(QString, allowedPorts);
    QFETCH(QStringList, calls);
    FrameworkFixture f;
    if (!allowedPorts.isEmpty())
        platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                             QStringLiteral("MarkerPorts"), allowedPorts);
    Session().ComPortOpen = comPortOpen ? -1 : 0;
    f.item(1).TTL = marker;
    TestItemWindow window;
    prepare(window);
    // Taken when the window is prepared, sent at the item's onset, once.
    QVERIFY(f.services.calls.isEmpty());
    ItemStartActions::sendPendingMarker();
    ItemStartActions::sendPendingMarker();
    QCOMPARE(f.services.calls, calls);
}

void TestPreparation::timeStamps()
{
    FrameworkFixture f;
    f.item(2).WriteTime = true;
    f.item(4).WriteTime = true;
    f.clock.advance(2500);
    f.present(2);
    TestItemWindow first;
    prepare(first);
    f.clock.advance(1500);
    f.present(3); // no "@": no line
    TestItemWindow second;
    prepare(second);
    f.present(4);
    TestItemWindow third;
    prepare(third);
    QFile file(f.folder.filePath(QStringLiteral("data/timestamps.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression shape(QStringLiteral("^S01,v[24],\\d\\d:\\d\\d:\\d\\d,\\d+,\\d+$"));
    QVERIFY(shape.match(lines[0]).hasMatch());
    QVERIFY(shape.match(lines[1]).hasMatch());
    QCOMPARE(lines[0].section(QLatin1Char(','), 3), QStringLiteral("2500,2500"));
    QCOMPARE(lines[1].section(QLatin1Char(','), 3), QStringLiteral("4000,1500"));
    QCOMPARE(Session().LastStampTime, f.clock.milliseconds());
    QVERIFY(f.dialogs.shown().isEmpty());
}

void TestPreparation::timeStampFileNotAccessible()
{
    FrameworkFixture f;
    Session().Identity.DataRoot = f.folder.filePath(QStringLiteral("missing"));
    const std::uint32_t last = Session().LastStampTime;
    f.item(1).WriteTime = true;
    f.item(1).Wording = QStringLiteral("Still prepared");
    f.clock.advance(700);
    TestItemWindow window;
    prepare(window);
    QCOMPARE(f.dialogs.prompts(),
             QStringList{u"The 'TimeStamp.csv' output file can not be accessed.  Make sure it's not open."_s});
    QCOMPARE(f.dialogs.shown().first().buttons(), int(platform::Msg::OkOnly));
    QCOMPARE(f.dialogs.shown().first().icon(), int(platform::Msg::Information));
    QCOMPARE(Session().LastStampTime, last);
    QCOMPARE(window.question->text(), QStringLiteral("Still prepared"));
}

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
