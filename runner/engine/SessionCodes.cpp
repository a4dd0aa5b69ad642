#include "runner/engine/SessionCodes.h"

#include "runner/engine/TextFunctions.h"

#include <algorithm>

namespace SessionCodes {

bool HasControlCharacter(const QString &code)
{
    return std::any_of(code.begin(), code.end(), BreaksLine);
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
