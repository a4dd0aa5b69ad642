// The button bar stand-in and the framework's bar layouts.
#include "support/FrameworkFixture.h"
#include "support/TestItemWindow.h"

#include "runner/engine/Twips.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/framework/ItemToolbar.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

class TestButtonBar : public QObject
{
    Q_OBJECT

private slots:
    void formsAndButtonDown();
    void buildItemToolbar_data();
    void buildItemToolbar();
    void positionsFollowMainWindowWidth_data();
    void positionsFollowMainWindowWidth();
    void delayedContinue();
};

void TestButtonBar::formsAndButtonDown()
{
    FrameworkFixture f;
    ItemButtonBar bar;
    bar.resize(640, 40);
    bar.setBitmapPath(ItemToolbar::bitmapFolder());
    bar.StartForm(QStringLiteral("IEForm"));
    bar.AddButton(QStringLiteral("2,goback.bmp,40,1"), QStringLiteral("GoBack"));
    bar.AddButton(QStringLiteral("2,continue.bmp,600,1"), QStringLiteral("Continue"));
    bar.EndForm();
    // Nothing shows before the layout is opened.
    QCOMPARE(bar.ButtonState(QStringLiteral("Continue")), 1);
    bar.OpenForm(QStringLiteral("IEForm"));
    bar.show();
    QCOMPARE(bar.buttonNames(), (QStringList{QStringLiteral("GoBack"), QStringLiteral("Continue")}));
    QCOMPARE(bar.ButtonState(QStringLiteral("Continue")), 0);
    QCOMPARE(bar.ButtonState(QStringLiteral("Instruct")), 1);
    QToolButton *cont = bar.button(QStringLiteral("Continue"));
    QCOMPARE(cont->x(), 600);
    QCOMPARE(bar.button(QStringLiteral("GoBack"))->x(), 40);
    QVERIFY(!cont->icon().isNull()); // the installed bitmap was found
    // The 48 x 32 bitmap is drawn whole, not shrunk to a tool bar's usual icon size.
    QVERIFY(cont->width() >= 48 && cont->height() >= 32);
    cont->setEnabled(false);
    QCOMPARE(bar.ButtonState(QStringLiteral("Continue")), 1);
    cont->setEnabled(true);

    QSignalSpy spy(&bar, &ItemButtonBar::ButtonDown);
    QTest::mouseClick(bar.button(QStringLiteral("GoBack")), Qt::LeftButton);
    QTest::mouseClick(cont, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("GoBack"));
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("Continue"));

    // A second layout replaces the buttons shown.
    bar.StartForm(QStringLiteral("DelayedContinue"));
    bar.AddButton(QStringLiteral("2,continue.bmp,300,1"), QStringLiteral("Continue"));
    bar.EndForm();
    bar.OpenForm(QStringLiteral("DelayedContinue"));
    QCOMPARE(bar.buttonNames(), QStringList{QStringLiteral("Continue")});
    QCOMPARE(bar.ButtonState(QStringLiteral("GoBack")), 1);
    QCOMPARE(bar.definitions(QStringLiteral("IEForm")).size(), 2);
}

void TestButtonBar::buildItemToolbar_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("goBackOk");
    QTest::addColumn<bool>("showContinue");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("definitions");
    const QString back = QStringLiteral("2,goback.bmp,40,1");
    const QString cont = QStringLiteral("2,continue.bmp,600,1");
    const QString instruct = QStringLiteral("2,instruct.bmp,300,1");
    QTest::newRow("item 1 never goes back") << "fScale" << 1 << true << false << "q" << QStringList{};
    QTest::newRow("item 2 with going back") << "fScale" << 2 << true << false << "q" << QStringList{back};
    QTest::newRow("item 2 without going back") << "fScale" << 2 << false << true << "q" << QStringList{cont};
    QTest::newRow("experiment-level file") << "fImage" << 0 << true << true << "q" << QStringList{cont};
    QTest::newRow("ranking with wording") << "fRank" << 3 << true << true << "q" << QStringList{back, cont, instruct};
    QTest::newRow("ranking without wording") << "fRank" << 3 << false << true << "" << QStringList{cont};
    QTest::newRow("other name, no instruct") << "frank" << 3 << false << true << "q" << QStringList{cont};
}

void TestButtonBar::buildItemToolbar()
{
    QFETCH(QString, window);
    QFETCH(int, item);
    QFETCH(bool, goBackOk);
    QFETCH(bool, showContinue);
    QFETCH(QString, caption);
    QFETCH(QStringList, definitions);
    FrameworkFixture f;
    Session().Geometry.Width = 12000; // 800 pixels at 15 twips per pixel
    if (item > 0) {
        f.present(item);
        f.item(item).GoBackOk = goBackOk;
    } else {
        f.presentFile();
        f.item(1).GoBackOk = goBackOk;
    }
    TestItemWindow form(window, showContinue);
    form.question->setText(caption);
    form.SetActiveItemForm();
    ItemToolbar::BuildItemToolbar(showContinue);
    QCOMPARE(form.Bar1()->definitions(QStringLiteral("IEForm")), definitions);
    QCOMPARE(form.Bar1()->openLayout(), QStringLiteral("IEForm"));
    QCOMPARE(form.Bar1()->buttonNames().size(), definitions.size());
}

void TestButtonBar::positionsFollowMainWindowWidth_data()
{
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QString>("continueDefinition");
    QTest::addColumn<QString>("instructDefinition");
    QTest::newRow("12000 twips at 15") << 12000 << 15.0 << "2,continue.bmp,600,1"
                                       << "2,instruct.bmp,300,1";
    QTest::newRow("608 pixels") << 12120 << 15.0 << "2,continue.bmp,608,1"
                                << "2,instruct.bmp,304,1";
    QTest::newRow("609 pixels") << 12135 << 15.0 << "2,continue.bmp,609,1"
                                << "2,instruct.bmp,304.5,1";
    QTest::newRow("12 twips per pixel") << 12000 << 12.0 << "2,continue.bmp,800,1"
                                        << "2,instruct.bmp,400,1";
    QTest::newRow("single precision") << 10000 << 15.0 << "2,continue.bmp,466.6667,1"
                                      << "2,instruct.bmp,233.33334,1";
}

void TestButtonBar::positionsFollowMainWindowWidth()
{
    QFETCH(int, widthTwips);
    QFETCH(double, twipsPerPixel);
    QFETCH(QString, continueDefinition);
    QFETCH(QString, instructDefinition);
    QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma must not leak in
    FrameworkFixture f;
    Twips::setPerPixel(twipsPerPixel, twipsPerPixel);
    Session().Geometry.Width = qint16(widthTwips);
    TestItemWindow form(QStringLiteral("fRank"));
    form.SetActiveItemForm();
    ItemToolbar::BuildItemToolbar(true);
    QCOMPARE(form.Bar1()->definitions(QStringLiteral("IEForm")), (QStringList{continueDefinition, instructDefinition}));
    QLocale::setDefault(QLocale::c());
}

void TestButtonBar::delayedContinue()
{
    FrameworkFixture f;
    f.present(2);
    f.item(2).GoBackOk = true;
    Session().Geometry.Width = 12000;
    TestItemWindow form(QStringLiteral("fInstruction"), false);
    form.SetActiveItemForm();
    ItemToolbar::BuildItemToolbar(false);
    QCOMPARE(form.Bar1()->buttonNames(), QStringList{QStringLiteral("GoBack")});
    ItemToolbar::ShowDelayedContinue();
    QCOMPARE(form.Bar1()->openLayout(), QStringLiteral("DelayedContinue"));
    QCOMPARE(form.Bar1()->definitions(QStringLiteral("DelayedContinue")),
             QStringList{QStringLiteral("2,continue.bmp,600,1")});
    QCOMPARE(form.Bar1()->buttonNames(), QStringList{QStringLiteral("Continue")});
}

QTEST_MAIN(TestButtonBar)
#include "tst_buttonbar.moc"
