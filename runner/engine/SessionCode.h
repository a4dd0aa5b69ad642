#pragma once

#include <QString>

#include <optional>

namespace runner::engine {

// One identification code of a session (the subject ID, the condition) in
// the forms that the places holding it need. The code itself stays as it was
// entered; every line the runner writes and every path it builds from a code
// takes its form from here, so that no code can split a line, shift a
// comma-separated row or lead out of the folder meant for it.
class SessionCode
{
public:
    SessionCode() = default;
    explicit SessionCode(const QString &text) : m_text(text) {}

    const QString &text() const { return m_text; }

    // On one line: every line break, tab or other control character becomes
    // a blank (the codes are refused with such characters where they enter;
    // this is the last guard of the files).
    QString oneLine() const;

    // As one field of a comma-separated line: on one line, and every comma a
    // blank, since the files' readers know no quoting.
    QString csvField() const;

    // As the name of one folder or file inside another: the code unchanged,
    // or nothing when it could lead out of the folder meant for it: a "/"
    // or "\" in it, or "." or ".." alone. An empty code is an empty name (a
    // caller that names a file after the code alone refuses it).
    std::optional<QString> pathName() const;

    // As part of the name of a file that the office suite opens and a page
    // links to: its path name, or nothing when the code also holds a ":",
    // a quote, a control character or ".." anywhere, which a link or the
    // suite's file address would read otherwise.
    std::optional<QString> linkName() const;

private:
    QString m_text;
};

} // namespace runner::engine
