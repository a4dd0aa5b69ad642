#pragma once

#include <QGuiApplication>
#include <QKeyEvent>

#include <iterator>

namespace runner::engine {

// Item windows and the session window take keys as Windows virtual-key codes
// with a modifier mask (1 Shift, 2 Ctrl, 4 Alt), as the system's key
// handlers and the custom-item protocol expect them.
//
// A key's code names the key, not the character it types: Shift, Caps Lock
// and Num Lock change the character but, for the main block of the keyboard,
// not the code. The codes are those of a US keyboard.
class VirtualKey
{
public:
    enum Mask { Shift = 1, Ctrl = 2, Alt = 4 };
    // clang-format off
    enum Code {
        Cancel = 3, Back = 8, Tab = 9, Clear = 12, Return = 13,
        ShiftKey = 16, ControlKey = 17, Menu = 18, Pause = 19, Capital = 20,
        Escape = 27, Space = 32,
        Left = 37, Up = 38, Right = 39, Down = 40, Snapshot = 44, Digit0 = 48,
        LWin = 91, RWin = 92, Apps = 93, Numpad0 = 96,
        Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112,
        NumLock = 144, Scroll = 145,
        Oem1 = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190, Oem2 = 191,
        Oem3 = 192, Oem4 = 219, Oem5 = 220, Oem6 = 221, Oem7 = 222, Oem102 = 226,
    };
    // clang-format on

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
        const int position = keyPosition(event);
        // The top row gives its digits whatever the layout puts on them (the
        // shifted symbols of the US layout, the AZERTY row's unshifted ones);
        // the extra key beside the left Shift types what other keys type.
        if ((position >= 10 && position <= 19) || position == 94)
            return codeAt(position, event->modifiers());
        const int byKey = codeOf(event->key(), event->modifiers(), position);
        return byKey != 0 ? byKey : codeAt(position, event->modifiers());
    }

private:
    // The X key code of the key (the Linux input code + 8), as the X and
    // Wayland platforms report it; 0 where the event carries none (events
    // made by a program, the offscreen platform).
    static int keyPosition(const QKeyEvent *event)
    {
        const quint32 scanCode = event->nativeScanCode();
        if (scanCode == 0 || scanCode > 255)
            return 0;
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
            return 0;
        return int(scanCode);
    }

    // The code of the key at an X key code on a US keyboard (Num Lock on).
    static int codeAt(int position, Qt::KeyboardModifiers modifiers)
    {
        // clang-format off
        static constexpr unsigned char Codes[] = {
            0, 0, 0, 0, 0, 0, 0, 0, 0, 27,                          // 0-9: Esc
            49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 189, 187, 8, 9, // 10-23: digits - = Back Tab
            'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',       // 24-33
            219, 221, 13, 17,                                       // 34-37: [ ] Enter Ctrl
            'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L',            // 38-46
            186, 222, 192, 16, 220,                                 // 47-51: ; ' ` Shift backslash
            'Z', 'X', 'C', 'V', 'B', 'N', 'M',                      // 52-58
            188, 190, 191, 16, 106, 18, 32, 20,                     // 59-66: , . / Shift * Alt Caps
            112, 113, 114, 115, 116, 117, 118, 119, 120, 121,       // 67-76: F1-F10
            144, 145,                                               // 77-78: Num Lock, Scroll Lock
            103, 104, 105, 109, 100, 101, 102, 107, 97, 98, 99, 96, // 79-90: keypad
            110, 0, 0, 226, 122, 123, 0, 0, 0, 0, 0, 0, 0,          // 91-103: keypad . 102nd F11-12
            13, 17, 111, 44, 18, 0,                                 // 104-109: keypad Enter, Ctrl,
                                                                    // keypad /, Print, AltGr
            36, 38, 33, 37, 39, 35, 40, 34, 45, 46,                 // 110-119: the arrow block
            0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 0, 0, 0, 91, 92, 93,     // 120-135: Pause Windows Menu
        };
        // clang-format on
        static_assert(std::size(Codes) == 136, "one code for each X key code up to the Menu key");
        if (position == 127 && (modifiers & Qt::ControlModifier))
            return Cancel; // Ctrl+Pause is Break
        return position > 0 && position < int(std::size(Codes)) ? Codes[position] : 0;
    }

    static int codeOf(int key, Qt::KeyboardModifiers modifiers, int position)
    {
        const bool keypad = modifiers & Qt::KeypadModifier;
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return keypad ? Numpad0 + (key - Qt::Key_0) : Digit0 + (key - Qt::Key_0);
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return 'A' + (key - Qt::Key_A);
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            return F1 + (key - Qt::Key_F1);
        // One key a line: the tables stay as they are written.
        // clang-format off
        if (keypad) {
            switch (key) {
            case Qt::Key_Asterisk: return Multiply;
            case Qt::Key_Plus: return Add;
            case Qt::Key_Minus: return Subtract;
            case Qt::Key_Period:
            case Qt::Key_Comma: return Decimal;
            case Qt::Key_Slash: return Divide;
            default: break; // Enter and, with Num Lock off, the arrow block's keys
            }
        }
        // Shift with a top-row digit keeps the digit's code, as on Windows;
        // Qt reports the shifted symbol (US layout) instead.
        if ((modifiers & Qt::ShiftModifier) && !keypad) {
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
            case Qt::Key_Less: return OemComma;
            case Qt::Key_Greater: return OemPeriod;
            default: break;
            }
        }
        switch (key) {
        case Qt::Key_Cancel: return Cancel;
        case Qt::Key_Backspace: return Back;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return Tab; // Shift+Tab
        case Qt::Key_Clear: return Clear; // keypad 5 with Num Lock off
        case Qt::Key_Return:
        case Qt::Key_Enter: return Return;
        case Qt::Key_Shift: return ShiftKey;
        case Qt::Key_Control: return ControlKey;
        case Qt::Key_Alt:
        case Qt::Key_AltGr: return Menu;
        case Qt::Key_Pause: return Pause;
        case Qt::Key_CapsLock: return Capital;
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
        case Qt::Key_Select: return 41;
        case Qt::Key_Printer: return 42;
        case Qt::Key_Execute: return 43;
        case Qt::Key_Print:
        case Qt::Key_SysReq: return Snapshot; // Alt+Print is SysReq
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Help: return 47;
        case Qt::Key_Super_L: return LWin;
        case Qt::Key_Super_R: return RWin;
        case Qt::Key_Meta:
            // X reports the Windows keys as Meta, and so the Alt keys when
            // pressed with Shift.
            if (position == 64 || position == 108)
                return Menu;
            return position == 134 ? RWin : LWin;
        case Qt::Key_Menu: return Apps;
        case Qt::Key_Sleep: return 95;
        case Qt::Key_NumLock: return NumLock;
        case Qt::Key_ScrollLock: return Scroll;
        case Qt::Key_Back: return 166;
        case Qt::Key_Forward: return 167;
        case Qt::Key_Refresh: return 168;
        case Qt::Key_Stop: return 169;
        case Qt::Key_Search: return 170;
        case Qt::Key_Favorites: return 171;
        case Qt::Key_HomePage: return 172;
        case Qt::Key_VolumeMute: return 173;
        case Qt::Key_VolumeDown: return 174;
        case Qt::Key_VolumeUp: return 175;
        case Qt::Key_MediaNext: return 176;
        case Qt::Key_MediaPrevious: return 177;
        case Qt::Key_MediaStop: return 178;
        case Qt::Key_MediaPlay:
        case Qt::Key_MediaTogglePlayPause: return 179;
        case Qt::Key_LaunchMail: return 180;
        case Qt::Key_LaunchMedia: return 181;
        case Qt::Key_Launch0: return 182;
        case Qt::Key_Launch1: return 183;
        // The punctuation keys, by either of the characters that the US
        // layout puts on them.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return Oem1;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return OemPlus;
        case Qt::Key_Comma: return OemComma;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return OemMinus;
        case Qt::Key_Period: return OemPeriod;
        case Qt::Key_Slash:
        case Qt::Key_Question: return Oem2;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return Oem3;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return Oem4;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return Oem5;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return Oem6;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return Oem7;
        case Qt::Key_Less:
        case Qt::Key_Greater: return Oem102; // unshifted: the key beside the left Shift
        default: return 0;
        }
        // clang-format on
    }
};

} // namespace runner::engine
