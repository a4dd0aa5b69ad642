// Thought listing, the thought store and thought rating across questionnaires.
#include "support/ChoiceFixture.h"

#include "runner/items/choice/ThoughtStore.h"
#include "runner/items/choice/fThoughtListing.h"
#include "runner/items/choice/fThoughtRate.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

void prepareListing(ChoiceFixture &f, int index, int limit, qint32 duration = 0)
{
    ItemRecord &r = f.item(index);
    r.Type = u"thought listing"_s;
    r.VarName = u"list1"_s;
    r.ParVal = QString::number(limit);
    r.Duration = duration;
    r.SkipTo = u"v5"_s;
}

void type(fThoughtListing *window, const QString &text)
{
    QTest::keyClicks(window->TextThoughtBox(), text);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_Return);
}

// A rating item (item 3) of a five-point scale over a listing of `thoughts`
// thoughts, as the sequencer's CheckRating leaves it.
void prepareRating(ChoiceFixture &f, int thoughts, QChar inputMode = QChar())
{
    SessionState &s = Session();
    const int entry = ThoughtStore::instance().RegisterListing(false, u"list1"_s, thoughts);
    for (int i = 1; i <= thoughts; ++i)
        ThoughtStore::instance().StoreThought(entry, i, u"thought "_s + QString::number(i));
    s.RatedListing = qint16(entry);
    ItemRecord &rating = f.item(3);
    rating.Type = u"thought rating"_s;
    rating.VarName = u"rate1"_s;
    rating.Wording = rating.Wording2 = u"How true is it?"_s;
    rating.ParVal = u"5"_s;
    rating.Target = u"list1"_s;
    rating.InputMode = inputMode;
    for (int k = 1; k <= 5; ++k) {
        rating.PL[size_t(k)] = QString::number(k);
        rating.TL[size_t(k)] = QString::number(k);
        rating.Skip[size_t(k)] = u"none"_s;
    }
    f.present(3);
}

} // namespace

class TestThoughts : public QObject
{
    Q_OBJECT

private slots:
    void oneThoughtPerEnter();
    void firstKeyTiming();
    void escapeKeepsWhatWasStored();
    void timeLimitEndsTheListingOnce();
    void codeKeyWhileTyping();
    void listingShownAgainReusesItsEntry();
    void storeGrowsBeyondTheDeclaredListings();
    void ratedInALaterQuestionnaire();
    void ratingInputModes_data();
    void ratingInputModes();
    void ratingCodeKeyLeavesTheRestUnrated();
};

void TestThoughts::oneThoughtPerEnter()
{
    ChoiceFixture f;
    Session().Message(108) = u"Type a thought first"_s;
    Session().Message(112) = u"Press Enter after each thought"_s;
    prepareListing(f, 1, 3);
    auto window = f.load<fThoughtListing>();
    QCOMPARE(window->Label1()->text(), u"1."_s);
    QCOMPARE(window->Label2()->text(), u"Press Enter after each thought"_s);
    QCOMPARE(Session().ColumnsPerItem(1, 1), QVariant(3.0));
    f.clock.advance(1200);
    type(window, u"Sunny day"_s);
    QCOMPARE(window->Label1()->text(), u" 2."_s);
    QVERIFY(window->TextThoughtBox()->toPlainText().isEmpty());
    f.clock.advance(300);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_Return); // empty: refused
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Type a thought first"_s});
    QCOMPARE(window->Label1()->text(), u" 2."_s);
    f.clock.advance(800);
    type(window, u"  "_s); // blanks only: an empty answer, but a thought
    f.clock.advance(500);
    type(window, u"Rain later "_s);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"Sunny day"_s));
    QCOMPARE(f.response(1, 2), QVariant(QString()));
    QCOMPARE(f.response(1, 3), QVariant(u"Rain later"_s));
    QCOMPARE(f.time(1, 1), 1200);
    QCOMPARE(f.time(1, 2), 800); // from the refusal's box
    QCOMPARE(f.time(1, 3), 500);
    const ThoughtStore &store = ThoughtStore::instance();
    QCOMPARE(store.PresentedListingCount(), 1);
    QCOMPARE(store.PresentedName(1), u"list1"_s);
    QCOMPARE(store.PresentedLimit(1), 3);
    QCOMPARE(store.ThoughtCount(1), 3);
    QCOMPARE(store.ListedThought(1, 2), u"  "_s);
    QCOMPARE(store.ListedThought(1, 3), u"Rain later "_s);
    QCOMPARE(Session().SkipTarget, u"v5"_s);
}

void TestThoughts::firstKeyTiming()
{
    ChoiceFixture f;
    prepareListing(f, 1, 2);
    f.item(1).Variables = 1;
    auto window = f.load<fThoughtListing>();
    f.clock.advance(700);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_A);
    f.clock.advance(2000);
    QTest::keyClicks(window->TextThoughtBox(), u"pple"_s);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_Return);
    QCOMPARE(f.time(1, 1), 700);
    QCOMPARE(f.response(1, 1), QVariant(u"apple"_s));
}

void TestThoughts::escapeKeepsWhatWasStored()
{
    ChoiceFixture f;
    prepareListing(f, 1, 5);
    auto window = f.load<fThoughtListing>();
    type(window, u"one"_s);
    type(window, u"two"_s);
    QTest::keyClicks(window->TextThoughtBox(), u"lost"_s);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_Escape);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 2), QVariant(u"two"_s));
    QVERIFY(!f.response(1, 3).isValid());
    QCOMPARE(ThoughtStore::instance().ThoughtCount(1), 2);
    QCOMPARE(Session().SkipTarget, u"v5"_s);
}

void TestThoughts::timeLimitEndsTheListingOnce()
{
    ChoiceFixture f;
    Session().Message(109) = u"Time is up"_s;
    prepareListing(f, 1, 5, 60000);
    auto window = f.load<fThoughtListing>();
    f.clock.advance(30000);
    type(window, u"early"_s);
    f.clock.advance(29000);
    QTest::qWait(250);
    QVERIFY(!window->isUnloaded()); // the limit covers the whole listing, from its start
    f.clock.advance(1001);
    QTRY_VERIFY(window.isNull() || window->isUnloaded());
    QTest::qWait(300);
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Time is up"_s});
    QCOMPARE(f.services.calls.count(u"NextQuestion"_s), 1);
}

void TestThoughts::codeKeyWhileTyping()
{
    ChoiceFixture f;
    prepareListing(f, 1, 5);
    auto window = f.load<fThoughtListing>();
    type(window, u"one"_s);
    f.clock.advance(450);
    QTest::keyClicks(window->TextThoughtBox(), u"tw"_s);
    QTest::keyClick(window->TextThoughtBox(), Qt::Key_7, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 2), QVariant(777));
    QCOMPARE(f.time(1, 2), 450);
    QCOMPARE(ThoughtStore::instance().ThoughtCount(1), 1);
    QCOMPARE(Session().SkipTarget, u"none"_s);
}

void TestThoughts::listingShownAgainReusesItsEntry()
{
    ChoiceFixture f;
    prepareListing(f, 1, 3);
    auto first = f.load<fThoughtListing>();
    type(first, u"one"_s);
    type(first, u"two"_s);
    QTest::keyClick(first->TextThoughtBox(), Qt::Key_Escape);
    f.item(1).SeenYet = true; // back again after a go-back
    f.present(1);
    auto again = f.load<fThoughtListing>();
    QCOMPARE(again->entry(), 1);
    QCOMPARE(ThoughtStore::instance().ThoughtCount(1), 0);
    type(again, u"uno"_s);
    QCOMPARE(ThoughtStore::instance().PresentedListingCount(), 1);
    QCOMPARE(ThoughtStore::instance().ThoughtCount(1), 1);
    QCOMPARE(ThoughtStore::instance().ListedThought(1, 1), u"uno"_s);
}

void TestThoughts::storeGrowsBeyondTheDeclaredListings()
{
    ChoiceFixture f(5, 3);
    ThoughtStore &store = ThoughtStore::instance();
    // The fixture declares no listing; a presented one still keeps its thoughts.
    const int entry = store.RegisterListing(false, u"late"_s, 6);
    store.StoreThought(entry, 5, u"fifth"_s);
    QCOMPARE(store.ListedThought(entry, 5), u"fifth"_s);
    QCOMPARE(store.ThoughtCount(entry), 1);
}

void TestThoughts::ratedInALaterQuestionnaire()
{
    ChoiceFixture f;
    prepareListing(f, 2, 3);
    f.present(2);
    auto listing = f.load<fThoughtListing>();
    type(listing, u"alpha"_s);
    type(listing, u"beta"_s);
    type(listing, u"gamma"_s);
    QVERIFY(listing->isUnloaded());

    // The second questionnaire rates that listing on a five-point scale.
    SessionState &s = Session();
    s.CurrentQuestionnaire = 2;
    s.CurrentFileEntry = 2;
    ItemRecord &rating = f.item(3);
    rating = ItemRecord();
    rating.Type = u"thought rating"_s;
    rating.VarName = u"rate1"_s;
    rating.Wording = rating.Wording2 = u"How true is it?"_s;
    rating.ParVal = u"5"_s;
    rating.Target = u"list1"_s;
    for (int k = 1; k <= 5; ++k) {
        rating.PL[size_t(k)] = QString::number(k);
        rating.Skip[size_t(k)] = u"none"_s;
    }
    rating.TL[2] = u"Somewhat {50}"_s;
    rating.Skip[4] = u"v1"_s;
    rating.BG.FileName = rating.BS.FileName = rating.BV.FileName = u"none"_s;
    f.present(3);
    // What the item sequencer's CheckRating finds.
    const ThoughtStore &store = ThoughtStore::instance();
    for (int entry = 1; entry <= store.PresentedListingCount(); ++entry)
        if (store.PresentedName(entry).trimmed().toLower() == rating.Target)
            s.RatedListing = qint16(entry);
    QCOMPARE(s.RatedListing, qint16(1));

    auto window = f.load<fThoughtRate>();
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"How true is it?\n\nalpha"_s);
    f.clock.advance(600);
    press(window, Qt::Key_F3);
    QTRY_VERIFY(!window->answerPending());
    QCOMPARE(f.response(3, 1), QVariant(3));
    QCOMPARE(f.time(3, 1), 600);
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"How true is it?\n\nbeta"_s);
    f.clock.advance(100);
    for (Qt::Key key : {Qt::Key_6, Qt::Key_A}) // beyond five points, and a letter: nothing
        press(window, key);
    press(window, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::qWait(150);
    QVERIFY(!f.response(3, 2).isValid());
    f.clock.advance(1);
    press(window, Qt::Key_2, Qt::KeypadModifier);
    QTRY_COMPARE(f.response(3, 2), QVariant(u"50"_s));
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"How true is it?\n\ngamma"_s);
    f.clock.advance(100);
    QTest::mouseClick(window->bResponse(4), Qt::LeftButton); // within 100 ms: ignored
    QVERIFY(!f.response(3, 3).isValid());
    f.clock.advance(1);
    QTest::mouseClick(window->bResponse(4), Qt::LeftButton);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(3, 3), QVariant(4));
    QCOMPARE(f.time(3, 3), 101);
    QVERIFY(!f.response(3, 4).isValid());
    QCOMPARE(s.SkipTarget, u"v1"_s); // the last answer's skip target
    // The listing's own answers stay where they were stored.
    s.CurrentQuestionnaire = 1;
    QCOMPARE(f.response(2, 3), QVariant(u"gamma"_s));
}

void TestThoughts::ratingInputModes_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<bool>("plainKeyRates");
    QTest::addColumn<bool>("shiftKeyRates");
    QTest::addColumn<bool>("clickRates");
    QTest::newRow("none") << QChar() << true << true << true;
    QTest::newRow("m") << QChar(u'm') << false << true << true;
    QTest::newRow("k") << QChar(u'k') << true << true << false;
    QTest::newRow("other") << QChar(u'x') << false << true << false;
}

void TestThoughts::ratingInputModes()
{
    QFETCH(QChar, mode);
    QFETCH(bool, plainKeyRates);
    QFETCH(bool, shiftKeyRates);
    QFETCH(bool, clickRates);
    ChoiceFixture f;
    prepareRating(f, 3, mode);
    auto window = f.load<fThoughtRate>();
    QTRY_VERIFY(window->lQuestion()->isVisible());
    f.clock.advance(300);

    press(window, Qt::Key_3);
    QTRY_VERIFY(!window->answerPending());
    QCOMPARE(f.response(3, 1).isValid(), plainKeyRates);
    if (!plainKeyRates) {
        QTest::mouseClick(window->bResponse(2), Qt::LeftButton);
        QCOMPARE(f.response(3, 1).isValid(), clickRates);
        if (!clickRates) {
            press(window, Qt::Key_NumberSign, Qt::ShiftModifier); // Shift+3 on the top row
            QTRY_VERIFY(!window->answerPending());
            QCOMPARE(f.response(3, 1).isValid(), shiftKeyRates);
            QCOMPARE(f.response(3, 1), QVariant(3));
        } else {
            QCOMPARE(f.response(3, 1), QVariant(2));
        }
    } else {
        QCOMPARE(f.response(3, 1), QVariant(3));
        QTRY_VERIFY(window->lQuestion()->isVisible());
        f.clock.advance(300);
        QTest::mouseClick(window->bResponse(2), Qt::LeftButton);
        QCOMPARE(f.response(3, 2).isValid(), clickRates);
    }
}

void TestThoughts::ratingCodeKeyLeavesTheRestUnrated()
{
    ChoiceFixture f;
    prepareRating(f, 4);
    auto window = f.load<fThoughtRate>();
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"How true is it?\n\nthought 1"_s);
    f.clock.advance(300);
    QTest::mouseClick(window->bResponse(4), Qt::LeftButton);
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"How true is it?\n\nthought 2"_s);
    f.clock.advance(450);
    press(window, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window.isNull() || window->isUnloaded());
    QCOMPARE(f.response(3, 1), QVariant(4));
    QCOMPARE(f.response(3, 2), QVariant(222));
    QCOMPARE(f.time(3, 2), 450);
    QVERIFY(!f.response(3, 3).isValid());
    QVERIFY(!f.response(3, 4).isValid());
    QCOMPARE(Session().SkipTarget, u"none"_s);
}

QTEST_MAIN(TestThoughts)
#include "tst_thoughts.moc"
