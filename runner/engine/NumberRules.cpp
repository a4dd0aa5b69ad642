#include "runner/engine/NumberRules.h"

#include "runner/engine/RoutineError.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace runner::engine {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int radixDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

} // namespace

double NumberRules::LeadingNumber(const QString &text)
{
    const double value = LeadingNumberOrInfinity(text);
    if (!std::isfinite(value))
        throw RoutineError::overflow();
    return value;
}

double NumberRules::LeadingNumberOrInfinity(const QString &text)
{
    // Blanks, tabs and line feeds do not count wherever they stand ("1 000" is 1000).
    std::string s; // short texts stay in the string's own buffer
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    }

    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        double value = 0;
        for (size_t i = 2; i < s.size() && radixDigit(s[i]) < base; ++i)
            value = value * base + radixDigit(s[i]);
        return value;
    }

    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool digits = false;
    for (; i < s.size() && isDigit(s[i]); ++i, digits = true)
        number.push_back(s[i]);
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        for (; i < s.size() && isDigit(s[i]); ++i, digits = true)
            number.push_back(s[i]);
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool exponentDigits = false;
        for (; j < s.size() && isDigit(s[j]); ++j, exponentDigits = true)
            exponent.push_back(s[j]);
        if (exponentDigits)
            number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    return value == 0 ? 0.0 : value; // no negative zero
}

double NumberRules::RoundHalfEven(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded == 0 ? 0.0 : rounded;
}

qint16 NumberRules::ToInt16(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw RoutineError::overflow();
    return qint16(rounded);
}

qint32 NumberRules::ToInt32(double value)
{
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw RoutineError::overflow();
    return qint32(rounded);
}

float NumberRules::ToSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw RoutineError::overflow();
    return float(value);
}

QString NumberRules::NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E+20, 1e-05 stays two-digit: the system's exponent form.
        text[e] = u'E';
    }
    return text;
}

QString NumberRules::FieldText(const QVariant &value)
{
    if (value.isNull())
        throw RoutineError::invalidUseOfNull();
    return value.toString();
}

double NumberRules::FieldNumber(const QVariant &value)
{
    if (value.isNull())
        throw RoutineError::invalidUseOfNull();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        // A text holding a number converts; any other text does not.
        const QString text = value.toString().trimmed();
        const double parsed = text.toDouble(&ok);
        if (!ok)
            throw RoutineError::typeMismatch();
        return parsed;
    }
    return number;
}

bool NumberRules::FieldBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    return FieldNumber(value) != 0;
}

} // namespace runner::engine
