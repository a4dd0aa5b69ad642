#pragma once

#include <QString>

namespace runner::shell {

// The session password is kept in preference files only as a salted
// PBKDF2-SHA256 hash, never in the clear. The password is compared as the
// participant-facing window always did: without regard to letter case and to
// blanks before and after it, so that is what gets hashed.
class PasswordHash
{
public:
    // "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"; empty for an empty password.
    static QString make(const QString &password);
    // True when the typed text is the password that `stored` holds. A stored
    // value that is not a hash (a preference file written before hashing)
    // is compared as a clear text, so such files keep working until they are saved again.
    static bool verify(const QString &typed, const QString &stored);
    static bool isHash(const QString &stored);

private:
    static QString normalised(const QString &text);
};

} // namespace runner::shell
