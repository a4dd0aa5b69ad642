#pragma once

#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QInputEvent;
class QWindow;

namespace runner::items {

// When the participant could see an item window, and when the input they
// gave happened: the one place every item window takes these from.
//
// Onsets: the time the display server records for the window's frame: where
// the server keeps a record of its drawing (an X server's DAMAGE reports),
// the server's clock time at which it drew the frame's first pixels into the
// window, mapped to the runner's clock (platform::timeGetTime), so that no
// delay of the runner after it handed the frame over moves the onset. Where
// it keeps none, the time the server read behind the frame (after the
// backing store's flush and a round trip), and the log says so once per
// session. A window just shown has its onset once its first frame (painted
// as it is first exposed) has gone; a window already on screen flushes what
// changed and has its onset at once.
//
// Input times: the timestamp of the input event being handled (the display
// server's clock), mapped once per session to the runner's clock. An event is
// being handled for as long as its delivery to an item window lasts, however
// late after its timestamp that is: through the window's own handle for what
// the display server sends, through the item window for events sent to it.
// Outside them (timers, a nested event loop of a box) the clock now stands
// in. Where an event carries no time the runner can read, the time it is
// handled stands in, and the log says so once per session, naming the item.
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
    // The same, nothing outside an input event.
    std::optional<std::uint32_t> HandledInputTime();
    // Says once per session, naming the current item, that a time it takes
    // is not an input event's own (`why`).
    void NoteUntimedInput(const QString &why);

    // While an InputScope lives, its input is the one being handled: an
    // input event being delivered, or a time an earlier event left to a
    // handler that acts on it later (from a queued call).
    class InputScope
    {
    public:
        explicit InputScope(const QInputEvent *event);
        explicit InputScope(std::optional<std::uint32_t> takenTime);
        ~InputScope();
        InputScope(const InputScope &) = delete;
        InputScope &operator=(const InputScope &) = delete;

    private:
        std::size_t m_depth;
    };
    // Whether `type` is an input event whose timestamp can time a response.
    static bool IsTimedInput(QEvent::Type type);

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

    // An input being handled: an event's server timestamp, or a runner time
    // already taken; in the event loop (level) it is handled in.
    struct Input
    {
        const QEvent *event = nullptr;
        unsigned long timestamp = 0;
        std::optional<std::uint32_t> takenTime;
        int loopLevel = 0;
    };

    // An item window's native window as this class watches it.
    struct Watched
    {
        QPointer<QWindow> handle;
        bool asked = false;
        bool frameStamps = false;
    };

    void watch(QWindow *handle);
    const Watched *watched(const QWindow *handle) const;
    void markFrame(const QWindow *handle);
    std::uint32_t handOver(const QWindow *handle);
    std::uint32_t serverReading();
    void noteOnsetFallback(const char *why);
    bool inAgeRange(std::int32_t age) const;
    const Input *currentInput() const;
    void presentExposed(QWindow *handle, QEvent *expose);
    void presentLate();
    void releaseRetired();
    void settleLater(QWidget *top);
    static QWidget *stage();
    bool mapInputClock();
    void startSessionLog();
    static QString currentItemName();

    std::vector<Pending> m_pending;
    std::vector<QPointer<QWidget>> m_retired;
    bool m_releasePosted = false;

    // The inputs being handled, the innermost last.
    std::vector<Input> m_inputs;
    // Delivers what the display server sends to a watched window inside an
    // InputScope of its own.
    QObject *m_inputFilter = nullptr;
    std::vector<Watched> m_watched;
    const void *m_watchedDisplay = nullptr;
    std::uint32_t m_watchedSession = 0;

    // Runner clock = server time + m_inputOffset, measured once per session;
    // the server's times read may lie up to m_mapSlack ms ahead of the
    // runner's clock (the measure's uncertainty).
    bool m_mapped = false;
    bool m_mappable = false;
    std::uint32_t m_inputOffset = 0;
    std::int32_t m_mapSlack = 0;
    std::uint32_t m_mappedSession = 0;
    const void *m_mappedDisplay = nullptr;
    // What the log has said in the current session.
    std::uint32_t m_loggedSession = ~0u;
    bool m_inputFallbackLogged = false;
    bool m_onsetFallbackLogged = false;
};

} // namespace runner::items
