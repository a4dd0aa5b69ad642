// The multiple-response window: choice limits, the two storage modes, time-out.
#include "support/ChoiceFixture.h"

#include "runner/items/choice/fMultResp.h"
#include "runner/items/framework/ItemButtonBar.h"

#include <QPushButton>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

void prepare(ChoiceFixture &f, float lo, float hi)
{
    ItemRecord &r = f.item(1);
    r.Type = u"multiple response"_s;
    r.RangeLo = lo;
    r.RangeHi = hi;
    for (int k = 1; k <= 5; ++k)
        r.TL[size_t(k)] = u"Option %1"_s.arg(k);
}

void clickBox(fMultResp *window, int option)
{
    QTest::mouseClick(window->chkResponse(option), Qt::LeftButton);
}

void pressContinue(fMultResp *window)
{
    window->Bar1()->button(u"Continue"_s)->click();
}

} // namespace

class TestMultResp : public QObject
{
    Q_OBJECT

private slots:
    void oneColumnPerOption();
    void tooManyRefused_data();
    void tooManyRefused();
    void tooFew_data();
    void tooFew();
    void oneAnswerMode();
    void typedAnswerPerOption();
    void timeOutWithTooFewEndsOnce();
    void inputModes();
    void earlyChoiceCountsWithoutTime();
    void codeKey();
    void checkedBoxShowsItsMark();
    void barKeys_data();
    void barKeys();
};

void TestMultResp::oneColumnPerOption()
{
    ChoiceFixture f;
    prepare(f, 2, 3);
    f.item(1).Skip[2] = u"v4"_s;
    auto window = f.load<fMultResp>();
    QCOMPARE(Session().ColumnsPerItem(1, 1), QVariant(5));
    f.clock.advance(300);
    clickBox(window, 2);
    QVERIFY(window->chkResponse(2)->text().isEmpty()); // the check mark replaces the caption
    f.clock.advance(400);
    press(window, Qt::Key_4);
    QVERIFY(window->chkResponse(4)->isChecked());
    f.clock.advance(500);
    press(window, Qt::Key_Space);
    QVERIFY(window->isUnloaded());
    const QList<QVariant> expected{0, 1, 0, 1, 0};
    for (int j = 1; j <= 5; ++j)
        QCOMPARE(f.response(1, j), expected.at(j - 1));
    QCOMPARE(f.time(1, 2), 300);
    QCOMPARE(f.time(1, 4), 700);
    QCOMPARE(f.time(1, 1), 0);
    QCOMPARE(Session().SkipTarget, u"none"_s); // two choices skip by neither
    QCOMPARE(int(Session().AnswerCount), 0);
}

void TestMultResp::tooManyRefused_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("option key") << true;
}

void TestMultResp::tooManyRefused()
{
    QFETCH(bool, byKey);
    ChoiceFixture f;
    prepare(f, 2, 3);
    Session().Message(121) = u"Three at most"_s;
    auto window = f.load<fMultResp>();
    f.clock.advance(300);
    for (int k = 1; k <= 3; ++k)
        clickBox(window, k);
    f.clock.advance(100);
    if (byKey)
        press(window, Qt::Key_4);
    else
        clickBox(window, 4);
    QVERIFY(!window->chkResponse(4)->isChecked());
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Three at most"_s});
    // The refused option key still writes that option's time.
    QCOMPARE(f.time(1, 4), byKey ? 400 : 0);
}

void TestMultResp::tooFew_data()
{
    QTest::addColumn<QString>("message120");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("message 120 set") << u"Two at least"_s << false;
    QTest::newRow("message 120 empty: not enforced") << QString() << true;
}

void TestMultResp::tooFew()
{
    QFETCH(QString, message120);
    QFETCH(bool, accepted);
    ChoiceFixture f;
    prepare(f, 2, 3);
    Session().Message(120) = message120;
    auto window = f.load<fMultResp>();
    f.clock.advance(300);
    clickBox(window, 5);
    pressContinue(window);
    QCOMPARE(window->isUnloaded(), accepted);
    if (!accepted) {
        QCOMPARE(f.dialogs.prompts(), QStringList{u"Two at least"_s});
        QVERIFY(!f.response(1, 5).isValid());
        return;
    }
    QCOMPARE(f.response(1, 5), QVariant(1));
    QCOMPARE(f.response(1, 1), QVariant(0));
}

void TestMultResp::oneAnswerMode()
{
    ChoiceFixture f;
    prepare(f, 1, 1);
    f.item(1).TL[3] = u"Often {7}"_s;
    f.item(1).Skip[3] = u"v5"_s;
    auto window = f.load<fMultResp>();
    QCOMPARE(Session().ColumnsPerItem(1, 1), QVariant(1));
    f.clock.advance(650);
    clickBox(window, 3);
    f.clock.advance(100);
    press(window, Qt::Key_Space);
    QCOMPARE(f.response(1, 1), QVariant(u"7"_s));
    QCOMPARE(f.time(1, 1), 650);
    QCOMPARE(Session().AnswerList[1].Answer, u"Often"_s);
    QCOMPARE(Session().SkipTarget, u"v5"_s);
}

void TestMultResp::typedAnswerPerOption()
{
    ChoiceFixture f;
    prepare(f, 0, 0);
    f.item(1).TL[2] = u"Other<Specify>"_s; // the capital S asks too, but stays in the label
    auto window = f.load<fMultResp>();
    QCOMPARE(window->lText(2)->text(), u"Other<Specify>"_s);
    f.dialogs.queueText(u"Bees"_s);
    f.clock.advance(300);
    clickBox(window, 2);
    pressContinue(window);
    QCOMPARE(f.dialogs.shown().at(0).prompt, u"You selected 'Other<Specify>'. Please specify..."_s);
    QCOMPARE(f.response(1, 2), QVariant(u"Bees"_s));
    QCOMPARE(f.textFlag(1, 2), qint16(1));
    QCOMPARE(f.textFlag(1, 1), qint16(0));
    QCOMPARE(Session().SkipTarget, u"none"_s);
}

void TestMultResp::timeOutWithTooFewEndsOnce()
{
    ChoiceFixture f;
    prepare(f, 2, 3);
    Session().Message(120) = u"Two at least"_s;
    f.item(1).Duration = 1000;
    auto window = f.load<fMultResp>();
    f.clock.advance(300);
    clickBox(window, 1);
    f.clock.advance(800);
    QTRY_VERIFY(window.isNull() || window->isUnloaded());
    QTest::qWait(300);
    QCOMPARE(f.services.calls.count(u"NextQuestion"_s), 1);
    QVERIFY(f.dialogs.prompts().isEmpty());
    QCOMPARE(f.response(1, 1), QVariant(1));
    QCOMPARE(f.response(1, 2), QVariant(0));
}

void TestMultResp::inputModes()
{
    {
        ChoiceFixture f;
        prepare(f, 0, 0);
        f.item(1).InputMode = u'k';
        auto window = f.load<fMultResp>();
        f.clock.advance(300);
        clickBox(window, 1);
        QVERIFY(!window->chkResponse(1)->isChecked());
        press(window, Qt::Key_1);
        QVERIFY(window->chkResponse(1)->isChecked());
        press(window, Qt::Key_1);
        QVERIFY(!window->chkResponse(1)->isChecked());
    }
    {
        ChoiceFixture f;
        prepare(f, 0, 0);
        f.item(1).InputMode = u'm';
        auto window = f.load<fMultResp>();
        f.clock.advance(300);
        press(window, Qt::Key_2);
        QVERIFY(!window->chkResponse(2)->isChecked());
        press(window, Qt::Key_2, Qt::ShiftModifier);
        QVERIFY(window->chkResponse(2)->isChecked());
        clickBox(window, 3);
        QVERIFY(window->chkResponse(3)->isChecked());
    }
}

void TestMultResp::earlyChoiceCountsWithoutTime()
{
    ChoiceFixture f;
    prepare(f, 0, 0);
    auto window = f.load<fMultResp>();
    f.clock.advance(150);
    clickBox(window, 2);
    QCOMPARE(window->chkResponse(2)->text(), u"2"_s); // no check mark within 200 ms
    QCOMPARE(f.time(1, 2), 0);
    f.clock.advance(500);
    pressContinue(window);
    QCOMPARE(f.response(1, 2), QVariant(1));
    QCOMPARE(f.time(1, 2), 0);
}

void TestMultResp::codeKey()
{
    ChoiceFixture f;
    prepare(f, 2, 3);
    auto window = f.load<fMultResp>();
    f.clock.advance(300);
    clickBox(window, 1);
    f.clock.advance(100);
    press(window, Qt::Key_5, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(555));
    QCOMPARE(f.time(1, 1), 400);
    QCOMPARE(Session().SkipTarget, u"none"_s);
}

// The participant sees which boxes are chosen: a checked box shows the mark
// in place of its caption, an unchecked one its caption again.
void TestMultResp::checkedBoxShowsItsMark()
{
    ChoiceFixture f;
    prepare(f, 0, 0);
    auto window = f.load<fMultResp>();
    QPushButton *box = window->chkResponse(2);
    const int captionPixels = visiblePixels(box);
    QVERIFY(captionPixels > 10);
    f.clock.advance(300);
    clickBox(window, 2);
    QVERIFY(box->isChecked());
    QVERIFY(box->text().isEmpty());
    QVERIFY(!box->icon().isNull());
    QVERIFY(visiblePixels(box) > captionPixels);
    clickBox(window, 2);
    QVERIFY(!box->isChecked());
    QCOMPARE(box->text(), u"2"_s);
    QVERIFY(box->icon().isNull());
}

void TestMultResp::barKeys_data()
{
    // What a key does before the window looks at it as a choice: Space
    // presses Continue, Backspace Go Back while the bar shows it, Ctrl+Left
    // Go Back from the second item on; each from 200 ms after the onset.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<bool>("goBackOffered");
    QTest::addColumn<int>("afterOnset");
    QTest::addColumn<QString>("outcome"); // "continue", "go back" or "stays"
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << 1 << false << 200 << u"continue"_s;
    QTest::newRow("Space, shifted") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 1 << false << 200
                                    << u"continue"_s;
    QTest::newRow("Space too early") << int(Qt::Key_Space) << none << 1 << false << 199 << u"stays"_s;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 2 << true << 200 << u"go back"_s;
    QTest::newRow("Backspace too early") << int(Qt::Key_Backspace) << none << 2 << true << 199 << u"stays"_s;
    QTest::newRow("Backspace, no Go Back on the bar")
        << int(Qt::Key_Backspace) << none << 2 << false << 200 << u"stays"_s;
    QTest::newRow("Ctrl+Left, no Go Back on the bar") << int(Qt::Key_Left) << ctrl << 2 << false << 200 << u"go back"_s;
    QTest::newRow("Ctrl+Left too early") << int(Qt::Key_Left) << ctrl << 2 << false << 199 << u"stays"_s;
    QTest::newRow("Ctrl+Left on the first item") << int(Qt::Key_Left) << ctrl << 1 << true << 200 << u"stays"_s;
}

void TestMultResp::barKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, itemIndex);
    QFETCH(bool, goBackOffered);
    QFETCH(int, afterOnset);
    QFETCH(QString, outcome);
    ChoiceFixture f;
    ItemRecord &r = f.item(itemIndex);
    r.Type = u"multiple response"_s;
    for (int k = 1; k <= 3; ++k)
        r.TL[size_t(k)] = u"Option %1"_s.arg(k);
    r.GoBackOk = goBackOffered;
    f.present(itemIndex);
    auto window = f.load<fMultResp>();
    f.clock.advance(afterOnset);
    press(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.isNull() || window->isUnloaded(), outcome != u"stays");
    QCOMPARE(Session().GoBackRequest, qint16(outcome == u"go back" ? -1 : 0));
}

QTEST_MAIN(TestMultResp)
#include "tst_multresp.moc"
