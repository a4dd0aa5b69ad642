#pragma once

#include <QString>

namespace runner::items {

// An item's password (code x): what the participant must type before the
// item goes on. It is kept in one place so that every window and page of
// an item follows the same rules.
class ItemPassword
{
public:
    // The typed text is the password regardless of letter case and of blanks
    // before and after it; blanks inside must match.
    static bool Matches(const QString &typed, const QString &password);
    // What a page shows in place of the item's password: never the password,
    // which would hand it to the participant it is meant to stop.
    static QString PageText(const QString &password);
};

} // namespace runner::items
