#include "runner/engine/SessionCodes.h"

#include <algorithm>

namespace SessionCodes {

bool HasControlCharacter(const QString &code)
{
    return std::any_of(code.begin(), code.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    });
}

QString Refusal(const QString &subjectId, const QString &conditionCode)
{
    const bool subject = HasControlCharacter(subjectId);
    if (!subject && !HasControlCharacter(conditionCode))
        return {};
    return (subject ? QStringLiteral("The subject ID") : QStringLiteral("The condition"))
        + QStringLiteral(" contains a line break, a tab or another control character, which would split the "
                         "rows of the data files. Please enter it without such characters.");
}

} // namespace SessionCodes
