#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace runner::engine {

class FileSequencer;
class ItemSequencer;

// What the session engine asks of the session window behind the item
// windows: the steps it runs on it, the windows it loads through it, its two
// timers and the background sound of a file. The window itself belongs to
// the item framework; the engine only holds this.
class SessionWindow
{
public:
    virtual ~SessionWindow();

    // The loaded session window, or nullptr.
    static SessionWindow *current();
    // The loaded session window, loading one when none is (a reader that runs
    // without the codes dialog, which loads it before the experiment is read).
    static SessionWindow &currentOrLoad();
    // How a session window is loaded; the program's wiring installs it.
    static void setLoader(std::function<SessionWindow *()> loader);

    virtual void StartExperiment() = 0;
    virtual void NextFile() = 0;
    virtual void NextQuestion() = 0;
    virtual void PowerPoint() = 0;
    virtual void EndSession() = 0;
    virtual void UnloadSessionWindow() = 0;

    // Creates the window of that name and loads it (or shows it modally);
    // false when no window of that name exists.
    virtual bool LoadForm(const QString &formName, bool modal = false, QPointer<QObject> *created = nullptr) = 0;

    virtual FileSequencer &fileSequencer() const = 0;
    virtual ItemSequencer &itemSequencer() const = 0;
    virtual QTimer *Timer2() = 0;
    virtual QTimer *TachyraTimer() = 0;

    // Puts the session window behind every other window.
    virtual void SendToBack() = 0;
    virtual void PlayBackgroundSound(const QString &file) = 0;

protected:
    // The loaded window sets itself here on load and clears itself when it goes.
    static void setCurrent(SessionWindow *window);
};

} // namespace runner::engine
