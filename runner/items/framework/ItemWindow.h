#pragma once

#include "runner/engine/ItemForm.h"
#include "runner/items/framework/EngineNames.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "runner/items/framework/ItemButtonBar.h"
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace runner::items {

// The base of every item window: a borderless window designed at 9600 by
// 7200 twips, named as the system names it ("fScale"), carrying the stage
// Picture1, the background picture Image1 inside it and the button bar
// Bar1. It keeps the item-window contract:
//
//   Load():   SetActiveItemForm(), then the framework calls in the window's
//             own order (PrepareItemForm, StartItemMedia, BuildItemToolbar,
//             PlaceItemForm), then ShowItem() and TakeOnset().
//   the end:  StoreResponse(...) for each column, then EndItem(skipTarget)
//             or EndItemGoBack(): the window unloads itself (its unload
//             handler runs, its timers stop, it is never deleted in place)
//             and only then calls the sequencer. Its picture stays until the
//             next item window is mapped over it, and the object goes with
//             the event loop after that window's first frame (ItemPresentation),
//             never while a nested loop runs (a box, a modal rating) under
//             which one of its handlers may still be on the stack.
//
// Keys arrive as Windows virtual-key codes with the shift mask in KeyDown();
// the Right arrow goes to the experimenter keys. Clicks on the bar arrive in
// Bar1_ButtonDown().
class ItemWindow : public QWidget, public ItemForm
{
    Q_OBJECT

public:
    enum Part { WithPicture1 = 1, WithImage1 = 2, WithBar1 = 4, Standard = 7 };

    explicit ItemWindow(const QString &formName, int parts = Standard, QWidget *parent = nullptr);
    ~ItemWindow() override;

    // ItemForm
    QWidget *formWidget() override { return this; }
    QString formName() const override { return objectName(); }
    void Unload() override;
    void SetTimer1Enabled(bool enabled) override;
    QWidget *Picture1() override { return m_picture1; }
    QLabel *Image1() override { return m_image1; }
    void AddHtmlPane(int left, int top, int width, int height, const QString &pageFile) override;

    ItemButtonBar *Bar1() const { return m_bar1; }
    QTimer *Timer1() const { return m_timer1; }
    bool isUnloaded() const override { return m_unloaded; }
    // Whether the onset taken last is still waiting for the window's frame.
    bool onsetPending() const { return m_onsetPending; }

    // ---- The framework's calls (each acts on ActiveItemForm, as in the system) ----
    void SetActiveItemForm();
    static void PrepareItemForm();
    static void StartItemMedia();
    static void BuildItemToolbar(bool showContinue);
    static void ShowDelayedContinue();
    static void PlaceItemForm();
    static QString SubstituteTags(QString &text);

protected:
    // ---- Design helpers: positions in twips of the design size ----
    QLabel *addLabel(QWidget *container, const QString &name, int left, int top, int width, int height,
                     const QString &caption = {});
    template <typename T>
    T *addControl(QWidget *container, const QString &name, int left, int top, int width, int height)
    {
        auto *control = new T(container);
        placeControl(control, name, left, top, width, height);
        return control;
    }
    void placeControl(QWidget *control, const QString &name, int left, int top, int width, int height);
    // Sets a label's caption from a text whose tags were substituted, and
    // remembers which characters came from answers: those never turn the
    // label into a web pane.
    void setSubstitutedCaption(QLabel *label, const QString &rawText);
    // A timer of the window's own (Timer1 is its time limit), precise, off.
    QTimer *createTimer1(int intervalMs);

    // ---- Running the item ----
    // Shows the window on top of everything and gives it the keys.
    void ShowItem();
    // ItemOnsetTime := the time at which the participant can see the item:
    // when the window's picture as it stands now has been handed to the
    // display server and taken (ItemPresentation). Until then ItemOnsetTime
    // holds the time of the call.
    void TakeOnset();
    // Runs `then` once the onset of TakeOnset() is known (at once when it is,
    // never for a window unloaded before): timers that count from the onset
    // (time limits, locks, onset delays) start from here.
    void AfterOnset(std::function<void()> then);
    // The runner's clock time of the input event being handled (the key or
    // click the participant gave, from the event's own timestamp); the
    // current time outside an input event.
    std::uint32_t InputEventTime() const;
    // ResponseStamp := InputEventTime(); returns ResponseStamp - ItemOnsetTime.
    qint32 TakeResponseTime();
    // ResponseStamp - ItemOnsetTime: the response time of the input stamped last.
    static qint32 StampedResponseTime();
    // InputEventTime() - ItemOnsetTime, without stamping the input.
    qint32 SinceOnset() const;
    // The response time of a moment of the runner's clock kept by the window
    // (a first key, a voice onset): moment - ItemOnsetTime.
    static qint32 ResponseTimeAt(std::uint32_t moment);

    // The answers of the current item (CurrentQuestionnaire, CurrentItem):
    // item windows store them only through these calls. Column 0 means
    // ResponseColumn. Each returns false when the stores do not reach the
    // cell (nothing is written then).
    // The answer and its response time (a warning names the window when the
    // cell is out of reach).
    bool StoreResponse(const QVariant &answer, qint32 responseTime, int column = 0);
    // The answer alone, for windows that take the time of an answer when it
    // is given and the answer itself when the item ends.
    static bool StoreResponseValue(const QVariant &answer, int column);
    // The response time alone.
    static bool StoreResponseTime(qint32 responseTime, int column);
    // Unload, SkipTarget := skipTarget, then NextQuestion (NextFile for an
    // experiment-level file). Do nothing after calling it.
    void EndItem(const QString &skipTarget);
    // Unload, GoBackRequest := -1 with SkipTarget "none", then NextQuestion.
    void EndItemGoBack();
    // Space (Continue) and Backspace (GoBack) act only from 200 ms after the
    // onset and while the bar offers that button.
    bool ButtonKeyReady(const QString &button) const;
    // The bar's keys: Space presses Continue and Backspace GoBack, each when
    // ButtonKeyReady; `index` goes to Bar1_ButtonDown. True when one acted.
    bool PressBarKey(int keyCode, const QString &index);
    // The bar's keys of a window that also answers by keys of its own (the
    // rating windows), handed over before the window looks at a key itself:
    // Backspace presses GoBack when ButtonKeyReady, and Ctrl+Left presses it
    // from the second item on, 200 ms after the onset, whether the bar shows
    // it or not; with ContinueAndGoBack, Space presses Continue when
    // ButtonKeyReady. True when one acted.
    enum class BarKeys { GoBack, ContinueAndGoBack };
    bool PressBarKey(int keyCode, int shift, const QString &index, BarKeys keys);
    // A key handler of windows that answer only through the bar: the Right
    // arrow to the experimenter keys, unshifted bar keys to the bar.
    void BarKeysOnly(int &keyCode, int shift, const QString &index);
    // An item whose k or v code is -1 ignores every key.
    bool KeysIgnored() const;

    // The window's key handler. The base hands the Right arrow to the
    // experimenter keys (with ActiveItemForm set to this window first).
    virtual void KeyDown(int &keyCode, int shift);
    // The window's unload handler: stop timers, release devices.
    virtual void FormUnload() {}

    // An input event sent to the window itself, not through the display
    // server's delivery to its native window, is handled with its own time.
    bool event(QEvent *event) override;
    // Tab moves among the window's own controls, as in a window of its own,
    // also where the window is shown on the stage.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A window closes only by unloading itself (or through the sequencer);
    // a close request from the desktop would leave the session without a window.
    void closeEvent(QCloseEvent *event) override;

private:
    void callSequencer();

    QPointer<QWidget> m_picture1;
    QPointer<QLabel> m_image1;
    QPointer<ItemButtonBar> m_bar1;
    QPointer<QTimer> m_timer1;
    bool m_unloaded = false;
    // The onset of the last TakeOnset() is not yet presented.
    bool m_onsetPending = false;
    unsigned m_onsetRequest = 0;
    std::vector<std::function<void()>> m_afterOnset;
};

} // namespace runner::items
