#include "runner/items/measure/DirectInputKeys.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

namespace runner::items {

namespace {

const QHash<int, int> &table()
{
    static const QHash<int, int> codes = [] {
        QHash<int, int> t;
        t.insert(Qt::Key_Escape, 1);
        const int digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
        for (int i = 0; i < 10; ++i)
            t.insert(digits[i], 2 + i);
        t.insert(Qt::Key_Minus, 12);
        t.insert(Qt::Key_Equal, 13);
        t.insert(Qt::Key_Backspace, 14);
        t.insert(Qt::Key_Tab, 15);
        const char *rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const int starts[] = {16, 30, 44};
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; rows[r][i]; ++i)
                t.insert(Qt::Key_A + (rows[r][i] - 'A'), starts[r] + i);
        }
        t.insert(Qt::Key_Return, 28);
        t.insert(Qt::Key_Enter, 28);
        t.insert(Qt::Key_Control, 29);
        t.insert(Qt::Key_Shift, 42);
        t.insert(Qt::Key_Comma, 51);
        t.insert(Qt::Key_Period, 52);
        t.insert(Qt::Key_Slash, 53);
        t.insert(Qt::Key_Alt, 56);
        t.insert(Qt::Key_Space, 57);
        for (int i = 0; i < 10; ++i)
            t.insert(Qt::Key_F1 + i, 59 + i);
        t.insert(Qt::Key_F11, 87);
        t.insert(Qt::Key_F12, 88);
        t.insert(Qt::Key_Up, 200);
        t.insert(Qt::Key_Left, 203);
        t.insert(Qt::Key_Right, 205);
        t.insert(Qt::Key_Down, 208);
        return t;
    }();
    return codes;
}

// The shifted symbols of the top row, which Qt reports in place of the digit.
int unshifted(int key)
{
    switch (key) {
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_At:
        return Qt::Key_2;
    case Qt::Key_NumberSign:
        return Qt::Key_3;
    case Qt::Key_Dollar:
        return Qt::Key_4;
    case Qt::Key_Percent:
        return Qt::Key_5;
    case Qt::Key_AsciiCircum:
        return Qt::Key_6;
    case Qt::Key_Ampersand:
        return Qt::Key_7;
    case Qt::Key_Asterisk:
        return Qt::Key_8;
    case Qt::Key_ParenLeft:
        return Qt::Key_9;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    default:
        return key;
    }
}

} // namespace

int DirectInputKeys::code(const QKeyEvent *event)
{
    // On X11 the native code is the kernel's key code plus 8, and the
    // kernel numbers the main block as the scan codes do.
    if (QGuiApplication::platformName() == u"xcb" && event->nativeScanCode() > 8 && event->nativeScanCode() < 8 + 256)
        return int(event->nativeScanCode()) - 8;
    if (event->modifiers() & Qt::KeypadModifier)
        return 0;
    return table().value(unshifted(event->key()), 0);
}

} // namespace runner::items
