#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace platform {

// Text boxes whose text is stored in the system's text files take only the
// characters that the files' code page (Windows-1252, see TextCodec) holds,
// as a box with a maximum length takes no more: a character that could only
// be stored as "?" is refused when it is typed, pasted, dropped or composed
// by an input method.
class CodePageInput
{
public:
    static void restrict(QLineEdit *box);
    static void restrict(QPlainTextEdit *box);
};

} // namespace platform
