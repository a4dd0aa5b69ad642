#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/PresentationOrder.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SeededRandomSource.h"
#include "runner/engine/SessionState.h"

#include "platform/DialogService.h"

#include <QSet>
#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;

namespace {

using Numbers = QList<int>;

void setItems(const Numbers &wgr, const Numbers &bgr)
{
    SessionState &s = Session();
    s.ItemCount = qint16(wgr.size());
    s.ItemTable = QList<ItemRecord>(wgr.size() + 1);
    for (int k = 1; k <= wgr.size(); ++k) {
        s.ItemTable[k].WGR = qint16(wgr.at(k - 1));
        s.ItemTable[k].BGR = qint16(bgr.at(k - 1));
    }
}

// The rows in presentation order: WGR2 of row BGR2 of position p.
Numbers itemOrder()
{
    const SessionState &s = Session();
    Numbers order;
    for (int p = 1; p <= s.ItemCount; ++p)
        order.append(s.ItemTable[s.ItemTable[p].BGR2].WGR2);
    return order;
}

Numbers fileOrder()
{
    const SessionState &s = Session();
    Numbers order;
    for (int p = 1; p <= s.FileCount; ++p)
        order.append(s.FileList[s.FileList[p].BGR2.toInt()].WGR2.toInt());
    return order;
}

QString text(const Numbers &order)
{
    QStringList parts;
    for (int n : order)
        parts.append(QString::number(n));
    return parts.join(u',');
}

} // namespace

class TestPresentationOrder : public QObject
{
    Q_OBJECT

private slots:
    void init() { Session() = SessionState(); }

    void reachableOrders_data();
    void reachableOrders();
    void filesAsTexts();
    void withinGroupsUseTheDrawsInTurn();
    void badGroups();
};

void TestPresentationOrder::reachableOrders_data()
{
    QTest::addColumn<Numbers>("wgr");
    QTest::addColumn<Numbers>("bgr");
    QTest::addColumn<QStringList>("orders"); // every order that may occur, and no other

    QTest::newRow("all zero keeps the order") << Numbers{0, 0, 0} << Numbers{0, 0, 0} << QStringList{u"1,2,3"_s};
    QTest::newRow("fixed blocks keep their slots") << Numbers{0, 0, 0, 0, 0, 0, 0} << Numbers{0, 0, 1, 1, 0, 2, 2}
                                                   << QStringList{u"1,2,3,4,5,6,7"_s, u"1,2,6,7,5,3,4"_s};
    QTest::newRow("blocks around a fixed row")
        << Numbers{0, 0, 0, 0} << Numbers{1, 1, 0, 1} << QStringList{u"1,2,3,4"_s, u"4,3,1,2"_s};
    QTest::newRow("two single blocks") << Numbers{0, 0} << Numbers{1, 2} << QStringList{u"1,2"_s, u"2,1"_s};
    QTest::newRow("group of two") << Numbers{0, 3, 0, 3} << Numbers{0, 0, 0, 0}
                                  << QStringList{u"1,2,3,4"_s, u"1,4,3,2"_s};
    QTest::newRow("group of three") << Numbers{2, 2, 2} << Numbers{0, 0, 0}
                                    << QStringList{u"1,2,3"_s, u"1,3,2"_s, u"2,1,3"_s,
                                                   u"2,3,1"_s, u"3,1,2"_s, u"3,2,1"_s};
    QTest::newRow("group across blocks") << Numbers{1, 0, 1} << Numbers{1, 1, 2}
                                         << QStringList{u"1,2,3"_s, u"3,2,1"_s, u"3,1,2"_s, u"1,3,2"_s};
}

void TestPresentationOrder::reachableOrders()
{
    QFETCH(Numbers, wgr);
    QFETCH(Numbers, bgr);
    QFETCH(QStringList, orders);

    SeededRandomSource random(7);
    ScopedRandomSource scoped(&random);
    QSet<QString> seen;
    for (int run = 0; run < 400; ++run) {
        setItems(wgr, bgr);
        RandomiseItemsWithinGroups();
        RandomiseItemBlocks();
        const QString order = text(itemOrder());
        QVERIFY2(orders.contains(order), qPrintable(order));
        seen.insert(order);
        QCOMPARE(int(Session().ItemTable[0].BGR), -1);
    }
    QCOMPARE(seen.size(), orders.size());
    QCOMPARE(random.clockSeeds(), 400);
}

void TestPresentationOrder::filesAsTexts()
{
    SeededRandomSource random(3);
    ScopedRandomSource scoped(&random);
    QSet<QString> seen;
    for (int run = 0; run < 200; ++run) {
        SessionState &s = Session();
        s.FileCount = 4;
        s.FileList = QList<FileEntry>(5);
        const QStringList wgr{u"0"_s, u"0"_s, u"0"_s, u"0"_s};
        const QStringList bgr{u"1"_s, u"1"_s, u"0"_s, u"1"_s};
        for (int k = 1; k <= 4; ++k) {
            s.FileList[k].WGR = wgr.at(k - 1);
            s.FileList[k].BGR = bgr.at(k - 1);
        }
        RandomiseFilesWithinGroups();
        RandomiseFileBlocks();
        QCOMPARE(s.FileList[0].BGR, u"-1"_s);
        QCOMPARE(s.FileList[0].WGR2, QString());
        seen.insert(text(fileOrder()));
    }
    QCOMPARE(seen, (QSet<QString>{u"1,2,3,4"_s, u"4,3,1,2"_s}));
}

void TestPresentationOrder::withinGroupsUseTheDrawsInTurn()
{
    // A taken slot is drawn again: 0.9 -> 3, 0.95 -> 3 (taken), 0.1 -> 1, then 2.
    SeededRandomSource random;
    random.script = {0.9f, 0.95f, 0.1f, 0.5f};
    ScopedRandomSource scoped(&random);
    setItems(Numbers{1, 1, 1}, Numbers{0, 0, 0});
    RandomiseItemsWithinGroups();
    QCOMPARE(int(Session().ItemTable[1].WGR2), 3);
    QCOMPARE(int(Session().ItemTable[2].WGR2), 1);
    QCOMPARE(int(Session().ItemTable[3].WGR2), 2);
    QVERIFY(random.script.isEmpty());
}

void TestPresentationOrder::badGroups()
{
    SeededRandomSource random;
    ScopedRandomSource scoped(&random);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs(&dialogs);

    setItems(Numbers{0, 3}, Numbers{0, 0});
    QVERIFY_THROWS_EXCEPTION(RoutineError, RandomiseItemsWithinGroups());
    setItems(Numbers{-1, 0}, Numbers{0, 0});
    QVERIFY_THROWS_EXCEPTION(RoutineError, RandomiseItemsWithinGroups());
    setItems(Numbers{0, 0}, Numbers{-1, 0});
    QVERIFY_THROWS_EXCEPTION(RoutineError, RandomiseItemBlocks());
    QCOMPARE(dialogs.prompts(), QStringList());

    // A group number that is not whole is rounded once, for presence and membership alike.
    SessionState &s = Session();
    s.FileCount = 2;
    s.FileList = QList<FileEntry>(3);
    s.FileList[1].WGR = u"1.5"_s;
    s.FileList[2].WGR = u"2"_s;
    RandomiseFilesWithinGroups();
    QVERIFY(!s.FileList[1].WGR2.isEmpty());
    QVERIFY(!s.FileList[2].WGR2.isEmpty());
}

QTEST_GUILESS_MAIN(TestPresentationOrder)
#include "tst_presentationorder.moc"
