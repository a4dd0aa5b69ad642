#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QInputEvent;

// When the participant could see an item window, and when the input they
// gave happened: the one place every item window takes these from.
//
// Onsets: the clock time (platform::timeGetTime) at which the window's
// picture has been handed to the display server and the server has taken it,
// that is after the backing store's flush and a round trip to the server
// (where the server has a clock, the time it read on that round trip). A
// window just shown has its onset once its first frame (painted as it is
// first exposed) has gone; a window already on screen flushes what changed
// and has its onset at once.
//
// Input times: the timestamp an input event carries (the display server's
// clock), mapped once per session to the runner's clock. Where the platform
// stamps events with no clock the runner can read, the time the event is
// handled stands in, and the log says so once.
//
// Item changes: a window that ends its item stays on the screen, already
// unloaded, until the next item window has been mapped over it, so that the
// participant sees one new picture and never the session window between.
//
// The stage: item windows are shown inside one borderless window of the
// session's size that lives as long as the runner, instead of each being a
// native window of its own. A new native window costs a map, an expose round
// trip and a fresh shared-memory backing store painted in full before its
// first frame; on the stage the next item is painted into the backing store
// that is already there and goes out in one flush. Windows that carry a
// surface of their own (web views, OpenGL) stay native windows.
class ItemPresentation : public QObject
{
public:
    using Presented = std::function<void(std::uint32_t onset)>;

    static ItemPresentation &instance();

    // Calls `presented` with the onset of `window`'s current picture: at once
    // when the window is on the screen, else once its first frame is taken.
    void WhenPresented(QWidget *window, Presented presented);
    // The runner's clock time of the input event being handled; the clock
    // now outside an input event.
    std::uint32_t InputEventTime();

    // Puts `window` on the stage, placed over `geometry` in `state`, when it
    // can be shown there (an item window with no surface of its own that has
    // no native window yet); false leaves it a window of its own.
    bool Host(QWidget *window, const QRect &geometry, Qt::WindowStates state);
    // Whether `window` is shown on the stage.
    static bool IsHosted(const QWidget *window);
    // The item windows, native or on the stage (for tests and clean-ups).
    static QList<QWidget *> ItemWindows();

    // Takes a window that ended its item: it stays on the screen until the
    // next item window is mapped over it, and is deleted with the event loop
    // (platform::DeferredDeletion, so never inside a nested loop) once that
    // window's first frame is out, so that tearing it down does not delay the
    // frame. Without a next window both happen when the event loop comes round.
    void Retire(QWidget *window);
    // Hides the retired windows; called once a new item window is mapped.
    void HideRetired();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ItemPresentation();

    struct Pending
    {
        QPointer<QWidget> window;
        Presented presented;
        QDeadlineTimer late;
    };

    std::uint32_t handOver();
    void presentExposed(QWindow *handle, QEvent *expose);
    void presentLate();
    void releaseRetired();
    void settleLater(QWidget *top);
    static QWidget *stage();
    void recordInput(const QInputEvent *event);
    bool mapInputClock();

    std::vector<Pending> m_pending;
    std::vector<QPointer<QWidget>> m_retired;
    bool m_releasePosted = false;

    // The input event being handled, until the event loop comes round again.
    bool m_inInput = false;
    bool m_clearPosted = false;
    unsigned long m_inputTimestamp = 0;

    // Runner clock = server time + m_inputOffset, measured once per session.
    bool m_mapped = false;
    bool m_mappable = false;
    std::uint32_t m_inputOffset = 0;
    std::uint32_t m_mappedSession = 0;
    const void *m_mappedDisplay = nullptr;
    bool m_fallbackLogged = false;
};
