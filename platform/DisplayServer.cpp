#include "platform/DisplayServer.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

Q_LOGGING_CATEGORY(lcDisplayServer, "sorvanta.display")

namespace platform {

namespace {

// Platforms without a server of their own (offscreen, minimal): frames are
// taken when they are flushed and events carry no server time.
class LocalDisplay final : public DisplayServer
{
public:
    void RoundTrip() override {}
    std::optional<std::uint32_t> ServerTime() override { return std::nullopt; }
    const char *Name() const override { return "local"; }
};

// An X server, reached through the application's own connection, so that the
// round trip queues behind the frames the backing store has sent on it.
class XcbDisplay final : public DisplayServer
{
public:
    explicit XcbDisplay(xcb_connection_t *connection) : m_connection(connection) { findServerTimeCounter(); }

    void RoundTrip() override
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    std::optional<std::uint32_t> ServerTime() override
    {
        if (m_serverTime == XCB_NONE)
            return std::nullopt;
        std::unique_ptr<xcb_sync_query_counter_reply_t, decltype(&std::free)> reply(
            xcb_sync_query_counter_reply(m_connection, xcb_sync_query_counter(m_connection, m_serverTime), nullptr),
            &std::free);
        if (!reply)
            return std::nullopt;
        // X timestamps are the low 32 bits of the server's millisecond counter.
        return reply->counter_value.lo;
    }

    const char *Name() const override { return "xcb"; }

private:
    // The SYNC extension's system counter "SERVERTIME" reads the clock that
    // stamps the server's events, without a window or a property change.
    void findServerTimeCounter()
    {
        const xcb_query_extension_reply_t *sync = xcb_get_extension_data(m_connection, &xcb_sync_id);
        if (!sync || !sync->present)
            return;
        std::free(xcb_sync_initialize_reply(
            m_connection, xcb_sync_initialize(m_connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
        std::unique_ptr<xcb_sync_list_system_counters_reply_t, decltype(&std::free)> counters(
            xcb_sync_list_system_counters_reply(m_connection, xcb_sync_list_system_counters(m_connection), nullptr),
            &std::free);
        if (!counters)
            return;
        for (auto it = xcb_sync_list_system_counters_counters_iterator(counters.get()); it.rem;
             xcb_sync_systemcounter_next(&it)) {
            const int length = xcb_sync_systemcounter_name_length(it.data);
            const char *name = xcb_sync_systemcounter_name(it.data);
            if (length == 10 && std::memcmp(name, "SERVERTIME", 10) == 0) {
                m_serverTime = it.data->counter;
                return;
            }
        }
    }

    xcb_connection_t *m_connection;
    xcb_sync_counter_t m_serverTime = XCB_NONE;
};

DisplayServer *installed = nullptr;

std::unique_ptr<DisplayServer> platformDisplay()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t *connection = x11->connection())
            return std::make_unique<XcbDisplay>(connection);
    }
    return std::make_unique<LocalDisplay>();
}

} // namespace

DisplayServer &DisplayServer::instance()
{
    if (installed)
        return *installed;
    static std::unique_ptr<DisplayServer> own = [] {
        auto display = platformDisplay();
        qCDebug(lcDisplayServer) << "display server:" << display->Name();
        return display;
    }();
    return *own;
}

void DisplayServer::setInstance(DisplayServer *server)
{
    installed = server;
}

} // namespace platform
