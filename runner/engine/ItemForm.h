#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace runner::engine {

// What the session engine needs of every window it loads, shows or closes:
// the item windows, the display windows for experiment-level files and the
// session window itself. The item-window framework's base class implements
// it for the real windows; ScriptedItemWindow implements it for tests.
//
// A window keeps the item-window contract: Load() sets ActiveItemForm to the
// window, prepares, places and shows it and returns; when its item is done the
// window stores its answer, sets SkipTarget (or GoBackRequest), calls Unload()
// and only then calls the sequencer (fMain::NextQuestion, or NextFile at file
// level). It does nothing after that call.
class ItemForm
{
public:
    virtual ~ItemForm() = default;

    // The window itself (its QObject lifetime tells whether it is still loaded).
    virtual QWidget *formWidget() = 0;
    // The system's name of the window ("fScale", "fHtml", "fMain"...).
    virtual QString formName() const = 0;

    // The window's load step.
    virtual void Load() = 0;
    // Modal display (the on-line rating window): runs Load() and returns only
    // after a later Unload() has closed the window.
    virtual void ShowModal() { Load(); }
    // Runs the window's unload handlers, hides it and schedules its deletion.
    // Never deletes the object synchronously: the caller may be inside one of
    // the window's own handlers.
    virtual void Unload() = 0;
    // Whether Unload() has run: such a window is on its way out.
    virtual bool isUnloaded() const { return false; }

    // The window's own time limit (Timer1); windows without one ignore it.
    virtual void SetTimer1Enabled(bool enabled) { (void)enabled; }

    // The stage that fills the window and the background picture inside it;
    // nullptr when the window carries none.
    virtual QWidget *Picture1() { return nullptr; }
    virtual QLabel *Image1() { return nullptr; }
    // Adds a web pane (position and size in twips) showing a page of the
    // experiment folder inside Picture1; the framework implements it.
    virtual void AddHtmlPane(int left, int top, int width, int height, const QString &pageFile)
    {
        (void)left, (void)top, (void)width, (void)height, (void)pageFile;
    }

    // The essay window only: whether its Text1 holds text, and its button-bar
    // handler, which the questionnaire time limit presses with "Continue".
    virtual bool Text1HoldsText() const { return false; }
    virtual void Bar1_ButtonDown(const QString &button, const QString &index) { (void)button, (void)index; }
};

} // namespace runner::engine
