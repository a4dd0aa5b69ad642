#include "platform/DisplayServer.h"

#include "platform/XcbServerTime.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>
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
    explicit XcbDisplay(xcb_connection_t *connection)
        : m_connection(connection), m_serverTime(FindServerTimeCounter(connection))
    {
    }

    void RoundTrip() override
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    std::optional<std::uint32_t> ServerTime() override
    {
        // X timestamps are the low 32 bits of the server's millisecond counter.
        if (const auto time = ReadServerTime(m_connection, m_serverTime))
            return std::uint32_t(*time);
        return std::nullopt;
    }

    const char *Name() const override { return "xcb"; }

private:
    xcb_connection_t *m_connection;
    std::uint32_t m_serverTime;
};


std::unique_ptr<DisplayServer> platformDisplay()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t *connection = x11->connection())
            return std::make_unique<XcbDisplay>(connection);
    }
    return std::make_unique<LocalDisplay>();
}

} // namespace

DisplayServer &DisplayServer::fallback()
{
    static std::unique_ptr<DisplayServer> own = [] {
        auto display = platformDisplay();
        qCDebug(lcDisplayServer) << "display server:" << display->Name();
        return display;
    }();
    return *own;
}


} // namespace platform
