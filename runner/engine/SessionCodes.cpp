#include "runner/engine/SessionCodes.h"

#include "platform/TextCodec.h"
#include "runner/engine/TextFunctions.h"

#include <algorithm>

namespace runner::engine {

namespace SessionCodes {

bool HasControlCharacter(const QString &code)
{
    return std::any_of(code.begin(), code.end(), BreaksLine);
}

bool HasUnstorableCharacter(const QString &code)
{
    return !platform::TextCodec::canEncode(code);
}

bool IsAcceptable(const QString &code)
{
    return !HasControlCharacter(code) && !HasUnstorableCharacter(code);
}

QString Refusal(const QString &subjectId, const QString &conditionCode)
{
    const bool subject = !IsAcceptable(subjectId);
    if (!subject && IsAcceptable(conditionCode))
        return {};
    const QString &code = subject ? subjectId : conditionCode;
    const QString which = subject ? QStringLiteral("The subject ID") : QStringLiteral("The condition");
    if (HasControlCharacter(code)) {
        return which + QStringLiteral(" contains a line break, a tab or another control character, which "
                                      "would split the "
                                      "rows of the data files. Please enter it without such characters.");
    }
    return which + QStringLiteral(" contains a character that the data files cannot hold (they are written in the "
                                  "Windows-1252 code page), so it would be stored changed and could match another "
                                  "code. Please enter it without such characters.");
}

} // namespace SessionCodes

} // namespace runner::engine
