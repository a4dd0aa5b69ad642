#pragma once

#include <QKeyEvent>

// Item windows and the session window take keys as Windows virtual-key codes
// with a modifier mask (1 Shift, 2 Ctrl, 4 Alt), as the system's key
// handlers and the custom-item protocol expect them.
class VirtualKey
{
public:
    enum Mask { Shift = 1, Ctrl = 2, Alt = 4 };
    enum Code {
        Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
        Left = 37, Up = 38, Right = 39, Down = 40,
        Digit0 = 48, Numpad0 = 96, F1 = 112,
    };

    static int shiftMask(Qt::KeyboardModifiers modifiers)
    {
        int mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= Shift;
        if (modifiers & Qt::ControlModifier)
            mask |= Ctrl;
        if (modifiers & Qt::AltModifier)
            mask |= Alt;
        return mask;
    }

    // 0 for a key without a virtual-key code of its own.
    static int code(const QKeyEvent *event)
    {
        const int key = event->key();
        const bool keypad = event->modifiers() & Qt::KeypadModifier;
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return keypad ? Numpad0 + (key - Qt::Key_0) : Digit0 + (key - Qt::Key_0);
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return 'A' + (key - Qt::Key_A);
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            return F1 + (key - Qt::Key_F1);
        // Shift with a top-row digit keeps the digit's code, as on Windows;
        // Qt reports the shifted symbol (US layout) instead.
        if ((event->modifiers() & Qt::ShiftModifier) && !keypad) {
            switch (key) {
            case Qt::Key_Exclam: return Digit0 + 1;
            case Qt::Key_At: return Digit0 + 2;
            case Qt::Key_NumberSign: return Digit0 + 3;
            case Qt::Key_Dollar: return Digit0 + 4;
            case Qt::Key_Percent: return Digit0 + 5;
            case Qt::Key_AsciiCircum: return Digit0 + 6;
            case Qt::Key_Ampersand: return Digit0 + 7;
            case Qt::Key_Asterisk: return Digit0 + 8;
            case Qt::Key_ParenLeft: return Digit0 + 9;
            case Qt::Key_ParenRight: return Digit0;
            default: break;
            }
        }
        switch (key) {
        case Qt::Key_Backspace: return Back;
        case Qt::Key_Tab: return Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Return;
        case Qt::Key_Escape: return Escape;
        case Qt::Key_Space: return Space;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return Left;
        case Qt::Key_Up: return Up;
        case Qt::Key_Right: return Right;
        case Qt::Key_Down: return Down;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Asterisk: return keypad ? 106 : 0;
        case Qt::Key_Plus: return keypad ? 107 : 187;
        case Qt::Key_Minus: return keypad ? 109 : 189;
        case Qt::Key_Period: return keypad ? 110 : 190;
        case Qt::Key_Slash: return keypad ? 111 : 191;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Semicolon: return 186;
        case Qt::Key_Equal: return 187;
        default: return 0;
        }
    }
};
