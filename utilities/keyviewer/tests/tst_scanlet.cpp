#include "utilities/keyviewer/Form1.h"

#include <QLabel>
#include <QTest>

using namespace scanlet;

class TestScanlet : public QObject
{
    Q_OBJECT

private slots:
    void keyCodes_data();
    void keyCodes();
    void repeatKeepsCode();
};

void TestScanlet::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << QStringLiteral("65");
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("65");
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QStringLiteral("16");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("13");
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << QStringLiteral("112");
    QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << QStringLiteral("49");
    // Events without an X key code (made by a program) are known by their symbol.
    QTest::newRow("[") << int(Qt::Key_BracketLeft) << int(Qt::NoModifier) << QStringLiteral("219");
    QTest::newRow("Shift+;") << int(Qt::Key_Colon) << int(Qt::ShiftModifier) << QStringLiteral("186");
    QTest::newRow("Shift+'") << int(Qt::Key_QuoteDbl) << int(Qt::ShiftModifier) << QStringLiteral("222");
    QTest::newRow("Shift+,") << int(Qt::Key_Less) << int(Qt::ShiftModifier) << QStringLiteral("188");
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QStringLiteral("9");
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << int(Qt::NoModifier) << QStringLiteral("20");
    QTest::newRow("Windows") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << QStringLiteral("91");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << QStringLiteral("93");
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << int(Qt::KeypadModifier) << QStringLiteral("111");
}

void TestScanlet::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    Form1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *label = window.findChild<QLabel *>(QStringLiteral("Label2"));
    QVERIFY(label->text().isEmpty());
    QTest::keyPress(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(label->text(), shown);
}

void TestScanlet::repeatKeepsCode()
{
    Form1 window;
    window.show();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
    for (int i = 0; i < 3; ++i)
        QApplication::sendEvent(&window, &repeat);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("66"));
}

QTEST_MAIN(TestScanlet)
#include "tst_scanlet.moc"
