#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

namespace platform {

// The X server's own record of when it drew a frame into a window: the
// timestamp of the first DAMAGE report after a mark in the application's
// request stream. The reports go to a connection of this watch's own, read
// only here, so that they are at hand at once, however late the application
// gets to ask and whatever Qt does with its own connection's events.
//
// The mark is a property change on the window, queued on the application's
// connection just before the frame's requests: the server handles both in
// that order, and its property report reaches the watch before the reports
// of the drawing that follows it.
class XcbFrameWatch : public QObject
{
public:
    // Connects to `displayName` (nullptr: $DISPLAY); a watch whose server
    // has no DAMAGE extension, or that cannot connect, stamps nothing.
    explicit XcbFrameWatch(const char *displayName);
    ~XcbFrameWatch() override;

    bool isOpen() const { return m_watch != nullptr; }
    // Starts watching `window` (once; later calls return at once): true when
    // its frames can be stamped.
    bool Watch(std::uint32_t window);
    // Queues the mark on `app` (the connection that draws the frame), unflushed.
    void Mark(xcb_connection_t *app, std::uint32_t window);
    // Once the frame has been flushed on `app`: the server's time of the
    // first drawing into `window` after its last mark; nothing when nothing
    // was drawn since.
    std::optional<std::uint32_t> FrameTime(xcb_connection_t *app, std::uint32_t window);

private:
    struct Watched
    {
        std::uint32_t damage = 0;
        std::uint32_t sent = 0;             // marks queued
        std::uint32_t seen = 0;             // marks the server has reported
        std::optional<std::uint32_t> drawn; // since the last mark reported
    };

    void roundTrip(xcb_connection_t *connection);
    void takeEvents(bool queuedOnly);

    xcb_connection_t *m_watch = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    std::uint8_t m_damageNotify = 0;
    std::uint32_t m_markAtom = 0;
    std::uint32_t m_marks = 0;
    std::map<std::uint32_t, Watched> m_windows;
};

} // namespace platform
