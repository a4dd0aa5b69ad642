#pragma once

#include <QString>

namespace runner::engine {

class SessionWindow;
struct FileEntry;

// NextFile and its companions on the session window: the slide show, the
// outside timing program's poll and "CurrentSubjectInfo.txt".
class FileSequencer
{
public:
    explicit FileSequencer(SessionWindow &window) : m_window(window) {}

    void NextFile();
    void PowerPoint();
    void TachyraTimer_Timer();
    void WriteCurrentSubjectInfo();

    // Starts a session of the outside timing program for a file (itemLevel
    // false) or a "tachyra" item. Returns false when the launcher could not
    // be started; the caller then goes on with the next file or item.
    bool StartTimingProgram(const QString &file, const QString &comLinePar, bool itemLevel);
    // The Inquisit program path of the "inquisit session" items.
    static QString InquisitProgramPath();

    static QString TimeOfDay();

private:
    enum class Pass { Handed, Again };
    Pass onePass();
    Pass dispatch(FileEntry &entry);
    // After a slide show or a message: the next file, or the next item of a
    // "powerpoint show" item.
    void continueAfterSlideShow(bool stored);

    SessionWindow &m_window;
};

} // namespace runner::engine
