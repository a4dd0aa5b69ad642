// Windows made ahead: the factory hands a window built while the item before
// was up to the next item of its kind, once, and only while it is still good.
#include "runner/engine/ItemForm.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/ItemWindowFactory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace runner::engine;
using namespace runner::items;

namespace {

class PlainForm : public QWidget, public ItemForm
{
public:
    QWidget *formWidget() override { return this; }
    QString formName() const override { return QStringLiteral("fScale"); }
    void Load() override {}
    void Unload() override
    {
        m_unloaded = true;
        deleteLater();
    }
    bool isUnloaded() const override { return m_unloaded; }

private:
    bool m_unloaded = false;
};

struct Counted
{
    int made = 0;
    QPointer<QWidget> last;
    ItemWindowFactory::Creator creator()
    {
        return [this]() -> ItemForm * {
            ++made;
            auto *form = new PlainForm;
            last = form;
            return form;
        };
    }
};

} // namespace

class TestWindowFactory : public QObject
{
    Q_OBJECT

private slots:
    void init() { Twips::setPerPixel(15, 15); }
    void cleanup() { Twips::setPerPixel(0, 0); }
    void spareGoesToTheNextItemOnce();
    void onlyWindowsRegisteredAheadAreMadeAhead();
    void spareNoLongerGoodIsNotHandedOut_data();
    void spareNoLongerGoodIsNotHandedOut();
    void sparesGoWithTheFactory();
};

void TestWindowFactory::spareGoesToTheNextItemOnce()
{
    ItemWindowFactory factory;
    Counted scale;
    factory.registerWindow(QStringLiteral("fScale"), scale.creator(), ItemWindowFactory::Ahead::Build);
    factory.BuildSpare(QStringLiteral("fScale"));
    factory.BuildSpare(QStringLiteral("fScale")); // one is enough
    QCOMPARE(scale.made, 1);
    QVERIFY(factory.hasSpare(QStringLiteral("fScale")));
    auto *spare = static_cast<PlainForm *>(factory.create(QStringLiteral("fScale")));
    QVERIFY(spare);
    // Polished while it waited: show() has nothing left to settle.
    QVERIFY(spare->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(scale.made, 1);
    QVERIFY(!factory.hasSpare(QStringLiteral("fScale")));
    QCOMPARE(factory.lastUsed(), &factory);
    QScopedPointer<ItemForm> next(factory.create(QStringLiteral("fScale")));
    QCOMPARE(scale.made, 2);
    QVERIFY(next.data() != spare);
    delete spare;
}

void TestWindowFactory::onlyWindowsRegisteredAheadAreMadeAhead()
{
    ItemWindowFactory factory;
    Counted program;
    factory.registerWindow(QStringLiteral("fExecutable"), program.creator());
    factory.BuildSpare(QStringLiteral("fExecutable"));
    factory.BuildSpare(QStringLiteral("fUnknown"));
    QCOMPARE(program.made, 0);
    QVERIFY(!factory.hasSpare(QStringLiteral("fExecutable")));
    QVERIFY(!factory.create(QStringLiteral("fUnknown")));
}

void TestWindowFactory::spareNoLongerGoodIsNotHandedOut_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("another session's pixel size") << 0;
    QTest::newRow("unloaded by a clean-up") << 1;
    QTest::newRow("deleted elsewhere") << 2;
}

void TestWindowFactory::spareNoLongerGoodIsNotHandedOut()
{
    QFETCH(int, what);
    ItemWindowFactory factory;
    Counted scale;
    factory.registerWindow(QStringLiteral("fScale"), scale.creator(), ItemWindowFactory::Ahead::Build);
    factory.BuildSpare(QStringLiteral("fScale"));
    QVERIFY(factory.hasSpare(QStringLiteral("fScale")));
    QPointer<QWidget> spare = scale.last;
    if (what == 0)
        Twips::setPerPixel(12, 12);
    else if (what == 1)
        dynamic_cast<ItemForm *>(spare.data())->Unload();
    else
        delete spare.data();
    QScopedPointer<ItemForm> made(factory.create(QStringLiteral("fScale")));
    QVERIFY(made);
    QCOMPARE(scale.made, 2);
    QVERIFY(made->formWidget() != spare.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!spare); // a spare of no use goes, once
}

void TestWindowFactory::sparesGoWithTheFactory()
{
    QPointer<QWidget> spare;
    {
        ItemWindowFactory factory;
        Counted scale;
        factory.registerWindow(QStringLiteral("fScale"), scale.creator(), ItemWindowFactory::Ahead::Build);
        delete factory.create(QStringLiteral("fScale"))->formWidget();
        factory.BuildSpare(QStringLiteral("fScale"));
        spare = scale.last;
        QVERIFY(spare);
        QCOMPARE(ItemWindowFactory::lastUsed(), &factory);
    }
    QVERIFY(!spare);
    QCOMPARE(ItemWindowFactory::lastUsed(), nullptr);
}

QTEST_MAIN(TestWindowFactory)
#include "tst_windowfactory.moc"
