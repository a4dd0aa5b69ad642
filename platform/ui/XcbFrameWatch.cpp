#include "platform/ui/XcbFrameWatch.h"

#include <QSocketNotifier>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

const char MarkName[] = "_SORVANTA_FRAME_MARK";

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

XcbFrameWatch::XcbFrameWatch(const char *displayName)
{
    xcb_connection_t *watch = xcb_connect(displayName, nullptr);
    if (xcb_connection_has_error(watch)) {
        xcb_disconnect(watch);
        return;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(watch, &xcb_damage_id);
    Reply<xcb_damage_query_version_reply_t> version(
        damage && damage->present
            ? xcb_damage_query_version_reply(watch, xcb_damage_query_version(watch, 1, 1), nullptr)
            : nullptr,
        &std::free);
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(watch, xcb_intern_atom(watch, 0, std::uint16_t(std::strlen(MarkName)), MarkName),
                              nullptr),
        &std::free);
    if (!version || !atom) {
        xcb_disconnect(watch);
        return;
    }
    m_watch = watch;
    m_damageNotify = std::uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    m_markAtom = atom->atom;
    // Reports of windows between frames (a caret, a video) are dropped as
    // they come, so that they never pile up on the server.
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_watch), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { takeEvents(false); });
}

XcbFrameWatch::~XcbFrameWatch()
{
    delete m_notifier;
    if (m_watch)
        xcb_disconnect(m_watch);
}

bool XcbFrameWatch::Watch(std::uint32_t window)
{
    if (!m_watch || window == 0)
        return false;
    // A window destroyed since lets its id be used again.
    takeEvents(false);
    if (m_windows.count(window))
        return true;
    const std::uint32_t damage = xcb_generate_id(m_watch);
    if (xcb_generic_error_t *error = xcb_request_check(
            m_watch, xcb_damage_create_checked(m_watch, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))) {
        std::free(error);
        return false;
    }
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            m_watch, xcb_change_window_attributes_checked(m_watch, window, XCB_CW_EVENT_MASK, &events))) {
        std::free(error);
        xcb_damage_destroy(m_watch, damage);
        xcb_flush(m_watch);
        return false;
    }
    m_windows[window].damage = damage;
    return true;
}

void XcbFrameWatch::Mark(xcb_connection_t *app, std::uint32_t window)
{
    const auto watched = m_windows.find(window);
    if (!m_watch || !app || watched == m_windows.end())
        return;
    ++watched->second.sent;
    const std::uint32_t mark = ++m_marks;
    xcb_change_property(app, XCB_PROP_MODE_REPLACE, window, m_markAtom, XCB_ATOM_CARDINAL, 32, 1, &mark);
}

std::optional<std::uint32_t> XcbFrameWatch::FrameTime(xcb_connection_t *app, std::uint32_t window)
{
    if (!m_watch || !app || !m_windows.count(window))
        return std::nullopt;
    // The reply on the application's connection comes once the server has
    // handled the mark and the frame, and so has queued their reports for
    // the watch; the reply on the watch's own comes after those reports.
    roundTrip(app);
    roundTrip(m_watch);
    takeEvents(true);
    const auto watched = m_windows.find(window);
    if (watched == m_windows.end() || watched->second.seen != watched->second.sent)
        return std::nullopt;
    return watched->second.drawn;
}

void XcbFrameWatch::roundTrip(xcb_connection_t *connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void XcbFrameWatch::takeEvents(bool queuedOnly)
{
    if (!m_watch)
        return;
    while (xcb_generic_event_t *event = queuedOnly ? xcb_poll_for_queued_event(m_watch) : xcb_poll_for_event(m_watch)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            const auto watched = m_windows.find(property->window);
            if (property->atom == m_markAtom && watched != m_windows.end()) {
                ++watched->second.seen;
                watched->second.drawn.reset();
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            m_windows.erase(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        } else if (type == m_damageNotify) {
            const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            const auto watched = m_windows.find(damage->drawable);
            if (watched != m_windows.end() && watched->second.seen > 0 && !watched->second.drawn)
                watched->second.drawn = damage->timestamp;
        }
        std::free(event);
    }
}

} // namespace platform
