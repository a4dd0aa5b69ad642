#include "platform/Collation.h"

#include <sqlite3.h>

#include <array>

namespace platform {

namespace {

// Sort key of one character: class in the high bits (0 punctuation, blanks and
// symbols, 1 digits, 2 letters), then the case-folded base letter. The
// secondary key keeps the accent so that equality tells é from e.
struct CharKey
{
    quint32 primary = 0;
    quint32 secondary = 0;
};

CharKey computeKey(char16_t c)
{
    const QChar ch(c);
    const char16_t folded = ch.toCaseFolded().unicode();
    CharKey key;
    key.secondary = folded;
    if (ch.isDigit()) {
        key.primary = (1u << 16) | folded;
    } else if (ch.isLetter()) {
        char16_t base = folded;
        if (ch.decompositionTag() == QChar::Canonical) {
            const QString parts = ch.decomposition();
            if (!parts.isEmpty())
                base = parts.at(0).toCaseFolded().unicode();
        }
        key.primary = (2u << 16) | base;
    } else {
        key.primary = folded;
    }
    return key;
}

// Every character of code page 1252 lies below U+0180 except a few
// (Œ, Š, Ÿ, Ž, ƒ and punctuation), so a table covers nearly all comparisons.
const std::array<CharKey, 0x180> &keyTable()
{
    static const std::array<CharKey, 0x180> table = [] {
        std::array<CharKey, 0x180> keys{};
        for (char16_t c = 0; c < 0x180; ++c)
            keys[c] = computeKey(c);
        return keys;
    }();
    return table;
}

inline CharKey keyOf(char16_t c)
{
    return c < 0x180 ? keyTable()[c] : computeKey(c);
}

int collate(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return Collation::compare(QStringView(static_cast<const char16_t *>(a), lengthA / 2),
                              QStringView(static_cast<const char16_t *>(b), lengthB / 2));
}

void changeCase(sqlite3_context *context, int, sqlite3_value **arguments, bool upper)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const QString value = QString::fromUtf16(text, bytes / 2);
    const QString result = upper ? value.toUpper() : value.toLower();
    sqlite3_result_text16(context, result.utf16(), int(result.size() * 2), SQLITE_TRANSIENT);
}

void lcase(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    changeCase(context, count, arguments, false);
}

void ucase(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    changeCase(context, count, arguments, true);
}

} // namespace

QString Collation::name()
{
    return QStringLiteral("WIN1252NOCASE");
}

int Collation::compare(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    int secondary = 0;
    for (qsizetype i = 0; i < common; ++i) {
        const CharKey ka = keyOf(a[i].unicode());
        const CharKey kb = keyOf(b[i].unicode());
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? -1 : 1;
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return secondary;
}

bool Collation::registerOn(sqlite3 *connection)
{
    if (!connection)
        return false;
    const QByteArray collationName = name().toLatin1();
    if (sqlite3_create_collation_v2(connection, collationName.constData(), SQLITE_UTF16_ALIGNED, nullptr, &collate,
                                    nullptr) != SQLITE_OK)
        return false;
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(connection, "lcase", 1, flags, nullptr, &lcase, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(connection, "ucase", 1, flags, nullptr, &ucase, nullptr, nullptr, nullptr) ==
               SQLITE_OK;
}

} // namespace platform
