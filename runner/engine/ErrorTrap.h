#pragma once

#include <QString>

#include <functional>

namespace runner::engine {

// The sequencers' error trap: a failing statement shows the error's number,
// one blank and its description in a box (OK only, no icon, no title), and
// the routine goes on with its next statement. Exceptions never leave a
// sequencer into Qt's event handling, where they would end the program and
// the session with it.
class ErrorTrap
{
public:
    // Runs the statement; on failure shows the box and returns false.
    static bool run(const std::function<void()> &statement);
    // Runs the statement and ignores any failure without a message.
    static bool quiet(const std::function<void()> &statement);
    // The box text of the exception in flight ("53 File not found"); call only in a catch block.
    static QString currentErrorText();
    static void show(const QString &text);
};

} // namespace runner::engine
