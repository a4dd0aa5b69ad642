#pragma once

#include <QString>

namespace runner::engine {

// The session's participant-facing texts: "\styles\messages.txt" of the
// program folder, then "\styles\substitute.txt" there and "substitute.txt"
// of the experiment folder, each overriding single codes of MessageTable.
// Codes no file names keep their earlier texts. Returns false when
// "messages.txt" cannot be read (nothing is loaded; the caller goes on).
bool LoadMessages();

// The error box of the message loader: "An error has occurred.  Error <n>.
// <description>. Please report it to <address>.", titled "Sorvanta Error
// Trapper"; its answer goes to Session().Answer.
void ShowErrorTrap(qint32 number, const QString &description);

// Where ShowErrorTrap asks users to report errors.
inline constexpr char16_t SupportAddress[] = u"support@sorvanta.example";

} // namespace runner::engine
