#include "platform/ui/DisplayServer.h"

#include "platform/ui/XcbFrameWatch.h"
#include "platform/ui/XcbServerTime.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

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

    bool WatchFrames(std::uintptr_t window) override
    {
        // The watch's connection is opened on first use, to the server of
        // $DISPLAY: a window that is not on it cannot be watched.
        if (!m_frames && qGuiApp) {
            // It lives as long as the application, whose event loop reads it.
            m_frames = new XcbFrameWatch(nullptr);
            m_frames->setParent(qGuiApp);
        }
        return m_frames && m_frames->Watch(std::uint32_t(window));
    }

    void MarkFrame(std::uintptr_t window) override
    {
        if (m_frames)
            m_frames->Mark(m_connection, std::uint32_t(window));
    }

    std::optional<std::uint32_t> FrameTime(std::uintptr_t window) override
    {
        return m_frames ? m_frames->FrameTime(m_connection, std::uint32_t(window)) : std::nullopt;
    }

private:
    xcb_connection_t *m_connection;
    std::uint32_t m_serverTime;
    QPointer<XcbFrameWatch> m_frames;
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

bool DisplayServer::WatchFrames(std::uintptr_t)
{
    return false;
}

void DisplayServer::MarkFrame(std::uintptr_t) {}

std::optional<std::uint32_t> DisplayServer::FrameTime(std::uintptr_t)
{
    return std::nullopt;
}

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
