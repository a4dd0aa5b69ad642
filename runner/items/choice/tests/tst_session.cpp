// A whole session of choice items from fixture documents, through the real
// session window and sequencers, answered by script.
#include "platform/testing/ManualClock.h"
#include "support/ChoiceFixture.h"
#include "support/SessionRig.h"

#include "runner/items/choice/fMultResp.h"
#include "runner/items/choice/fRank.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/choice/fThoughtListing.h"
#include "runner/items/choice/fThoughtRate.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/framework/ItemPresentation.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap labels(const QStringList &texts, const QVariantMap &more = {})
{
    QVariantMap row = more;
    for (int k = 1; k <= texts.size(); ++k)
        row.insert(u"TextLabel%1"_s.arg(k), texts.at(k - 1));
    return row;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
    void goingBackIntoAListing();
};

void TestSession::wholeSession()
{
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    // Questionnaire 1: a scale that skips, a passed-over scale, multiple
    // response, ranking and a thought listing. Questionnaire 2 rates the
    // listing and ends with a scale.
    rig.createQuestionnaire(
        u"first.que"_s,
        {SessionRig::item(
             1, u"Scale Response"_s, u"mood"_s,
             labels(
                 {u"Bad"_s, u"Poor"_s, u"Fair"_s, u"Good {9}"_s},
                 {{u"Parameters"_s, u"(p4)"_s}, {u"QuestionWording"_s, u"How do you feel?"_s}, {u"Skip4"_s, u"+1"_s}})),
         SessionRig::item(2, u"Scale Response"_s, u"passed"_s, {{u"Parameters"_s, u"(p5)"_s}}),
         SessionRig::item(3, u"Multiple Response"_s, u"pets"_s,
                          labels({u"Cat"_s, u"Dog"_s, u"Fish"_s, u"Other<specify>"_s},
                                 {{u"Parameters"_s, u"(p4,r1-3)"_s}, {u"QuestionWording"_s, u"Which pets? <mood>"_s}})),
         SessionRig::item(4, u"Ranking"_s, u"fruit"_s,
                          labels({u"Apple"_s, u"Pear"_s, u"Plum"_s},
                                 {{u"Parameters"_s, u"(p3)"_s}, {u"QuestionWording"_s, u"Rank them=last,first"_s}})),
         SessionRig::item(5, u"Thought Listing"_s, u"ideas"_s,
                          {{u"Parameters"_s, u"(n4)"_s}, {u"QuestionWording"_s, u"List your thoughts."_s}})});
    rig.createQuestionnaire(
        u"second.que"_s,
        {SessionRig::item(1, u"Thought Rating"_s, u"rating"_s,
                          {{u"Parameters"_s, u"(p5,qideas)"_s}, {u"QuestionWording"_s, u"How convincing?"_s}}),
         SessionRig::item(2, u"Scale Response"_s, u"last"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"choices.exp"_s,
                         {SessionRig::entry(u"1"_s, 1, u"first.que"_s), SessionRig::entry(u"1"_s, 2, u"second.que"_s)});
    rig.dialogs.queueText(u"Hamster"_s);

    QVERIFY(rig.start(u"choices.exp"_s, u"P7"_s, u"1"_s));

    // mood: the fourth point, by key, 800 ms after the onset.
    auto *scale = qobject_cast<fScale *>(rig.window());
    QVERIFY(scale);
    QCOMPARE(scale->lQuestion()->text(), u"How do you feel?"_s);
    // Shown on the stage; while it is up the next scale's window is made.
    QVERIFY(ItemPresentation::IsHosted(scale));
    QTRY_VERIFY(rig.factory.hasSpare(u"fScale"_s));
    clock.advance(800);
    QTest::keyClick(scale, Qt::Key_4);

    // pets ("passed" was skipped by +1): Cat and Other, typed as Hamster.
    auto *pets = qobject_cast<fMultResp *>(rig.window());
    QVERIFY(pets);
    QCOMPARE(pets->lQuestion()->text(), u"Which pets? Good {9}"_s);
    clock.advance(400);
    QTest::mouseClick(pets->chkResponse(1), Qt::LeftButton);
    clock.advance(300);
    QTest::keyClick(pets, Qt::Key_4);
    QTest::keyClick(pets, Qt::Key_Space);

    // fruit: Plum on top, then Apple, then Pear.
    auto *fruit = qobject_cast<fRank *>(rig.window());
    QVERIFY(fruit);
    QTRY_VERIFY(fruit->laidOut());
    const int column = fruit->Shape2()->x() + 15;
    clock.advance(1000);
    dragTo(fruit->option(3), QPoint(column, 40));
    dragTo(fruit->option(1), QPoint(column, 120));
    dragTo(fruit->option(2), QPoint(column, 200));
    clock.advance(500);
    QTest::keyClick(fruit, Qt::Key_Space); // tidies and asks for confirmation (message 119)
    QVERIFY(!fruit->isUnloaded());
    QTest::keyClick(fruit, Qt::Key_Space);

    // ideas: two thoughts, then Esc.
    auto *ideas = qobject_cast<fThoughtListing *>(rig.window());
    QVERIFY(ideas);
    clock.advance(2000);
    QTest::keyClicks(ideas->TextThoughtBox(), u"cheap"_s);
    QTest::keyClick(ideas->TextThoughtBox(), Qt::Key_Return);
    clock.advance(3000);
    QTest::keyClicks(ideas->TextThoughtBox(), u"tasty"_s);
    QTest::keyClick(ideas->TextThoughtBox(), Qt::Key_Return);
    QTest::keyClick(ideas->TextThoughtBox(), Qt::Key_Escape);

    // rating, in the second questionnaire: each thought in turn.
    QPointer<fThoughtRate> rating = qobject_cast<fThoughtRate *>(rig.window());
    QVERIFY(rating);
    QTRY_VERIFY(rating->lQuestion()->isVisible());
    QCOMPARE(rating->lQuestion()->text(), u"How convincing?\n\ncheap"_s);
    clock.advance(700);
    QTest::keyClick(rating, Qt::Key_2);
    QTRY_COMPARE(rating->lQuestion()->text(), u"How convincing?\n\ntasty"_s);
    clock.advance(900);
    QTest::keyClick(rating, Qt::Key_F5);
    QTRY_VERIFY(!rating || rating->isUnloaded()); // the window goes with the event loop

    // last: the third point by click; the session then ends.
    auto *last = qobject_cast<fScale *>(rig.window());
    QVERIFY(last);
    clock.advance(650);
    QTest::mouseClick(last->bResponse(3), Qt::LeftButton);
    QTRY_VERIFY(rig.output->written);

    const SnapshotDataOutput &data = *rig.output;
    // Questionnaire positions follow the experiment rows sorted by file: first.que, second.que.
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"9"_s));
    QCOMPARE(data.ResponseTimes(1, 1, 1), 800);
    QVERIFY(!data.Responses(1, 2, 1).isValid());
    QCOMPARE(data.Responses(1, 3, 1), QVariant(1));
    QCOMPARE(data.Responses(1, 3, 2), QVariant(0));
    QCOMPARE(data.Responses(1, 3, 3), QVariant(0));
    QCOMPARE(data.Responses(1, 3, 4), QVariant(u"Hamster"_s));
    QCOMPARE(data.textFlag(1, 3, 4), qint16(1));
    QCOMPARE(data.ResponseTimes(1, 3, 1), 400);
    QCOMPARE(data.ResponseTimes(1, 3, 4), 700);
    QCOMPARE(data.Responses(1, 4, 3), QVariant(1));
    QCOMPARE(data.Responses(1, 4, 1), QVariant(2));
    QCOMPARE(data.Responses(1, 4, 2), QVariant(3));
    QCOMPARE(data.ResponseTimes(1, 4, 3), 1000);
    QCOMPARE(data.Responses(1, 5, 1), QVariant(u"cheap"_s));
    QCOMPARE(data.Responses(1, 5, 2), QVariant(u"tasty"_s));
    QCOMPARE(data.ResponseTimes(1, 5, 2), 3000);
    QVERIFY(!data.Responses(1, 5, 3).isValid());
    QCOMPARE(data.Responses(2, 1, 1), QVariant(2));
    QCOMPARE(data.ResponseTimes(2, 1, 1), 700);
    QCOMPARE(data.Responses(2, 1, 2), QVariant(5));
    QCOMPARE(data.ResponseTimes(2, 1, 2), 900);
    QCOMPARE(data.Responses(2, 2, 1), QVariant(3));
    QCOMPARE(data.ResponseTimes(2, 2, 1), 650);
    // The session's state is cleared at its end.
    QTRY_VERIFY(Session().Identity.SubjectId.isEmpty());
}

// L1 is listed, L2 reached, and Ctrl+Left goes back into L1, whose thoughts
// are listed anew: the rating of L1 must rate the thoughts the data file holds.
void TestSession::goingBackIntoAListing()
{
    platform::ManualClock clock(500000);
    SessionRig rig(&clock);
    const QVariantMap listing{
        {u"Parameters"_s, u"(n4)"_s}, {u"QuestionWording"_s, u"List your thoughts."_s}, {u"GoBack"_s, -1}};
    rig.createQuestionnaire(u"thoughts.que"_s, {SessionRig::item(1, u"Thought Listing"_s, u"L1"_s, listing),
                                                SessionRig::item(2, u"Thought Listing"_s, u"L2"_s, listing),
                                                SessionRig::item(3, u"Thought Rating"_s, u"R1"_s,
                                                                 {{u"Parameters"_s, u"(p5,ql1)"_s},
                                                                  {u"QuestionWording"_s, u"How convincing?"_s}})});
    rig.createExperiment(u"thoughts.exp"_s, {SessionRig::entry(u"1"_s, 1, u"thoughts.que"_s)});
    QVERIFY(rig.start(u"thoughts.exp"_s, u"P8"_s, u"1"_s));

    const auto list = [&](const QString &name, const QStringList &thoughts) {
        auto *window = qobject_cast<fThoughtListing *>(rig.window());
        QVERIFY(window);
        QCOMPARE(Session().ItemTable.at(Session().CurrentItem).VarName, name);
        for (const QString &thought : thoughts) {
            clock.advance(500);
            QTest::keyClicks(window->TextThoughtBox(), thought);
            QTest::keyClick(window->TextThoughtBox(), Qt::Key_Return);
        }
    };
    const auto leave = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        auto *window = qobject_cast<fThoughtListing *>(rig.window());
        QVERIFY(window);
        clock.advance(300);
        QTest::keyClick(window->TextThoughtBox(), key, modifiers);
    };
    list(u"L1"_s, {u"one"_s, u"two"_s});
    leave(Qt::Key_Escape);
    list(u"L2"_s, {});
    leave(Qt::Key_Left, Qt::ControlModifier);
    list(u"L1"_s, {u"three"_s});
    leave(Qt::Key_Escape);
    list(u"L2"_s, {u"four"_s});
    leave(Qt::Key_Escape);

    QPointer<fThoughtRate> rating = qobject_cast<fThoughtRate *>(rig.window());
    QVERIFY(rating);
    QTRY_VERIFY(rating->lQuestion()->isVisible());
    QCOMPARE(rating->lQuestion()->text(), u"How convincing?\n\nthree"_s);
    clock.advance(700);
    QTest::keyClick(rating, Qt::Key_2);
    QTRY_VERIFY(rig.output->written);

    const SnapshotDataOutput &data = *rig.output;
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"three"_s));
    QVERIFY(data.Responses(1, 1, 2).toString().isEmpty());
    QCOMPARE(data.Responses(1, 2, 1), QVariant(u"four"_s));
    QCOMPARE(data.Responses(1, 3, 1), QVariant(2));
    QVERIFY(!data.Responses(1, 3, 2).isValid());
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
