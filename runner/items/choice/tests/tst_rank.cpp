// The ranking window: dragging options into the column, tidying, ranks.
#include "support/ChoiceFixture.h"

#include "runner/engine/SeededRandomSource.h"
#include "runner/items/choice/fRank.h"
#include "runner/items/framework/ItemButtonBar.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

void prepare(ChoiceFixture &f, const QStringList &options)
{
    ItemRecord &r = f.item(1);
    r.Type = u"ranking"_s;
    r.Wording = u" "_s;
    r.ParVal = QString::number(options.size());
    for (int k = 1; k <= options.size(); ++k)
        r.TL[size_t(k)] = options.at(k - 1);
    r.SkipTo = u"v4"_s;
}

void pressContinue(fRank *window)
{
    window->Bar1()->button(u"Continue"_s)->click();
}

} // namespace

class TestRank : public QObject
{
    Q_OBJECT

private slots:
    void equalTopsRankTheLowerOptionFirst();
    void optionOutsideTheColumnRefused();
    void confirmationStep();
    void missingOptionCount();
    void wordingSplit_data();
    void wordingSplit();
    void keysWaitForTheOnset();
};

void TestRank::equalTopsRankTheLowerOptionFirst()
{
    ChoiceFixture f;
    SeededRandomSource random;
    random.script = {0.9f, 0.1f, 0.5f}; // start order: options 3, 1, 2
    ScopedRandomSource scoped(&random);
    prepare(f, {u"Apples"_s, u"none"_s, u"Cherries"_s});
    auto window = f.load<fRank>();
    QTRY_VERIFY(window->laidOut());
    QCOMPARE(window->startOption(1), 3);
    QCOMPARE(window->startOption(2), 1);
    QCOMPARE(window->startOption(3), 2);
    QCOMPARE(window->Label1(2)->text(), u" <missing label> "_s);
    // Every option stands in the left half, the column is empty.
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(window->option(k)->isVisible());
        QVERIFY(window->option(k)->x() + window->option(k)->width() <= window->Shape2()->x());
    }
    const int column = window->Shape2()->x() + 20;
    f.clock.advance(400);
    dragTo(window->option(2), QPoint(column, 120));
    f.clock.advance(300);
    dragTo(window->option(1), QPoint(column, 120)); // the same top as option 2
    f.clock.advance(300);
    dragTo(window->option(3), QPoint(column, 60));
    f.clock.advance(300);
    dragTo(window->option(2), QPoint(column, 120)); // a second press keeps the first time
    pressContinue(window);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 3), QVariant(1));
    QCOMPARE(f.response(1, 1), QVariant(2));
    QCOMPARE(f.response(1, 2), QVariant(3));
    QCOMPARE(f.time(1, 2), 400);
    QCOMPARE(f.time(1, 1), 700);
    QCOMPARE(f.time(1, 3), 1000);
    QCOMPARE(Session().SkipTarget, u"v4"_s);
}

void TestRank::optionOutsideTheColumnRefused()
{
    ChoiceFixture f;
    Session().Message(118) = u"Put every option in the column"_s;
    Session().Message(111) = u"Study"_s;
    prepare(f, {u"A"_s, u"B"_s});
    auto window = f.load<fRank>();
    QTRY_VERIFY(window->laidOut());
    dragTo(window->option(1), QPoint(window->Shape2()->x() + 10, 100));
    pressContinue(window);
    QVERIFY(!window->isUnloaded());
    QCOMPARE(f.dialogs.shown().last().prompt, u"Put every option in the column"_s);
    QCOMPARE(f.dialogs.shown().last().title, u"Study"_s);
    QVERIFY(!f.response(1, 1).isValid());
}

void TestRank::confirmationStep()
{
    ChoiceFixture f;
    Session().Message(119) = u"Is this your order?"_s;
    prepare(f, {u"A"_s, u"B"_s});
    auto window = f.load<fRank>();
    QTRY_VERIFY(window->laidOut());
    const int column = window->Shape2()->x() + 10;
    dragTo(window->option(1), QPoint(column, 200));
    dragTo(window->option(2), QPoint(column, 100));
    pressContinue(window); // tidies and asks
    QVERIFY(!window->isUnloaded());
    QCOMPARE(f.dialogs.prompts().count(u"Is this your order?"_s), 1);
    // Tidied: centred in the column, option 2 above option 1.
    QVERIFY(window->option(2)->y() < window->option(1)->y());
    const int centre = window->Shape2()->x() + window->Shape2()->width() / 2;
    QVERIFY(qAbs(window->option(1)->x() + window->option(1)->width() / 2 - centre) <= 1);
    // A drag makes the next Continue tidy and ask again.
    dragTo(window->option(1), QPoint(column, 20));
    pressContinue(window);
    QVERIFY(!window->isUnloaded());
    QCOMPARE(f.dialogs.prompts().count(u"Is this your order?"_s), 2);
    // Continue without a drag stores the ranks shown.
    pressContinue(window);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(1));
    QCOMPARE(f.response(1, 2), QVariant(2));
}

void TestRank::missingOptionCount()
{
    ChoiceFixture f;
    prepare(f, {u"A"_s});
    f.item(1).ParVal = u"?"_s;
    f.item(1).Skip[3] = u"v5"_s;
    Session().ChosenPoint = 3; // an earlier item's answer
    auto window = f.load<fRank>();
    QVERIFY(window->isUnloaded());
    QVERIFY(f.dialogs.prompts().at(0).startsWith(u"The current ranking item has no parameter value. "_s));
    QCOMPARE(Session().SkipTarget, u"v4"_s); // its own skip target, not the stale choice's
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
}

void TestRank::wordingSplit_data()
{
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("top");
    QTest::newRow("request, low and high pole")
        << u"Rank them = worst , best"_s << u"Rank them"_s << u"worst"_s << u"best"_s;
    QTest::newRow("one character after the comma") << u"Rank=low,h"_s << u"Rank=low,h"_s << QString() << QString();
}

void TestRank::wordingSplit()
{
    QFETCH(QString, wording);
    QFETCH(QString, request);
    QFETCH(QString, bottom);
    QFETCH(QString, top);
    ChoiceFixture f;
    prepare(f, {u"A"_s, u"B"_s});
    f.item(1).Wording = wording;
    auto window = f.load<fRank>();
    QTRY_VERIFY(window->laidOut());
    QCOMPARE(window->findChild<QLabel *>(u"Label3"_s)->text(), bottom);
    QCOMPARE(window->findChild<QLabel *>(u"Label2"_s)->text(), top);
    QCOMPARE(f.dialogs.prompts(), QStringList{request}); // the wording is shown in a box
    QVERIFY(!window->lQuestion()->isVisible());
    QVERIFY(window->Bar1()->button(u"Instruct"_s));
}

void TestRank::keysWaitForTheOnset()
{
    ChoiceFixture f;
    prepare(f, {u"A"_s});
    auto window = f.load<fRank>();
    QTRY_VERIFY(window->laidOut());
    dragTo(window->option(1), QPoint(window->Shape2()->x() + 10, 100));
    f.clock.advance(199);
    press(window, Qt::Key_Space);
    QVERIFY(!window->isUnloaded());
    f.clock.advance(1);
    press(window, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!window->isUnloaded());
    press(window, Qt::Key_Space);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(1));
}

QTEST_MAIN(TestRank)
#include "tst_rank.moc"
