#pragma once

#include <QString>

namespace runner::engine {

class SessionWindow;

// The end of a session, run by NextFile when it passes the last file: the
// data and the question-order record, the workbook, probe and serial-port
// recordings, the session password, the main window restored, message 106,
// the state reset, and then the next automatic session, the end of a
// command-line run or the experimenter back at the main window.
class SessionEnd
{
public:
    static void Run(SessionWindow &window);

    // "question_order" followed by a blank and the trimmed station code when
    // there is one, and ".csv".
    static QString QuestionOrderFileName(const QString &stationCode);
};

} // namespace runner::engine
