#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace runner::engine {

// How the runner turns document texts into numbers and numbers into fields.
// The numeric value of a text is its leading number (blanks, tabs and line
// feeds skipped wherever they stand; 0 when there is none); storing a value
// in a 16-bit or 32-bit field rounds it to the nearest whole number, halves
// to the even neighbour, and a value outside the field's range is an
// Overflow error (RoutineError 6) of the routine that stores it.
class NumberRules
{
public:
    // The leading number of a text: optional sign, digits, one ".", an
    // exponent ("e" or "d"), or "&H" / "&O" for hexadecimal and octal.
    static double LeadingNumber(const QString &text);
    // The same without the Overflow error: a number beyond a double's range
    // is infinity of its sign. For readers of outside files and messages,
    // which decide for themselves what such a number means.
    static double LeadingNumberOrInfinity(const QString &text);

    static double RoundHalfEven(double value);
    static qint16 ToInt16(double value); // throws RoutineError::overflow()
    static qint32 ToInt32(double value); // throws RoutineError::overflow()
    static float ToSingle(double value); // throws RoutineError::overflow() beyond single range

    // A number written back as text in its shortest form: 5, 2.5, -0.25,
    // 1E+20 (up to 15 significant digits).
    static QString NumberText(double value);

    // Field values as the readers take them: a null value where a text,
    // number or Boolean is read is the "Invalid use of Null" error (94);
    // a text where a number is read must be a number (else Type mismatch, 13).
    static QString FieldText(const QVariant &value);
    static double FieldNumber(const QVariant &value);
    static bool FieldBoolean(const QVariant &value);
};

} // namespace runner::engine
