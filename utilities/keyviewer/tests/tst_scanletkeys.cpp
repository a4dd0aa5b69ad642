// The fixtures and expectations below are plain ASCII.
#undef QT_NO_CAST_FROM_ASCII
#include "MediaTestEnvironment.h"
#include "utilities/keyviewer/Form1.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

using namespace scanlet;

// Scanlet on a private X server, its keys pressed through the X test
// extension (xdotool): the key events carry what a real keyboard's do (X key
// codes, the shifted symbols, the keypad and lock states), and the codes are
// those of the runner's item windows, which read keys through the same table.
class TestScanletKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realKeys_data();
    void realKeys();

private:
    bool press(const QString &keys);
    Form1 m_window;
};

void TestScanletKeys::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

bool TestScanletKeys::press(const QString &keys)
{
    const QString window = QString::number(m_window.winId());
    QProcess xdotool;
    // The key is pressed in a call of its own: a key given after the
    // window in one call would be sent to that window as a made-up event.
    for (const QStringList &arguments : {QStringList{"windowfocus", "--sync", window}, QStringList{"key", keys}}) {
        xdotool.start("xdotool", arguments);
        if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
            return false;
    }
    return true;
}

void TestScanletKeys::realKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    const QList<QPair<const char *, int>> keys = {
        {"a", 65},
        {"shift+a", 65},
        {"7", 55},
        {"shift+1", 49},
        {"shift+0", 48},
        {"bracketleft", 219},
        {"bracketright", 221},
        {"backslash", 220},
        {"grave", 192},
        {"apostrophe", 222},
        {"semicolon", 186},
        {"equal", 187},
        {"comma", 188},
        {"minus", 189},
        {"period", 190},
        {"slash", 191},
        {"shift+semicolon", 186},
        {"shift+equal", 187},
        {"shift+comma", 188},
        {"shift+minus", 189},
        {"shift+period", 190},
        {"shift+slash", 191},
        {"shift+grave", 192},
        {"shift+bracketleft", 219},
        {"shift+backslash", 220},
        {"shift+bracketright", 221},
        {"shift+apostrophe", 222},
        {"Caps_Lock", 20},
        {"Num_Lock", 144},
        {"Scroll_Lock", 145},
        {"Super_L", 91},
        {"Super_R", 92},
        {"Menu", 93},
        {"Print", 44},
        {"alt+Print", 44},
        {"Pause", 19},
        {"ctrl+Pause", 3},
        {"Shift_L", 16},
        {"Shift_R", 16},
        {"Control_L", 17},
        {"Control_R", 17},
        {"Alt_L", 18},
        {"Alt_R", 18},
        {"shift+Alt_L", 18},
        {"Escape", 27},
        {"BackSpace", 8},
        {"Tab", 9},
        {"shift+Tab", 9},
        {"Return", 13},
        {"space", 32},
        {"F1", 112},
        {"F12", 123},
        {"Insert", 45},
        {"Delete", 46},
        {"Home", 36},
        {"End", 35},
        {"Prior", 33},
        {"Next", 34},
        {"Left", 37},
        {"Up", 38},
        {"Right", 39},
        {"Down", 40},
        // xdotool sets Num Lock as each keypad symbol needs it.
        {"KP_0", 96},
        {"KP_9", 105},
        {"KP_Decimal", 110},
        {"KP_Divide", 111},
        {"KP_Multiply", 106},
        {"KP_Subtract", 109},
        {"KP_Add", 107},
        {"KP_Enter", 13},
        {"KP_Home", 36},
        {"KP_Begin", 12},
        {"KP_Insert", 45},
        {"KP_Delete", 46},
    };
    for (const auto &[name, code] : keys)
        QTest::newRow(name) << QString(name) << QString::number(code);
}

void TestScanletKeys::realKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    auto *label = m_window.findChild<QLabel *>("Label2");
    label->clear();
    QVERIFY(press(keys));
    QTRY_COMPARE(label->text(), shown);
}

MEDIA_TEST_MAIN(TestScanletKeys)
#include "tst_scanletkeys.moc"
