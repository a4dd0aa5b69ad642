#pragma once

#include "platform/Clock.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/DisplayServer.h"
#include "runner/engine/SessionState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

using namespace runner::engine;

// A display server on the manual clock: its round trip takes time, its
// clock runs apart from the runner's, and (where asked) it keeps a record of
// when it drew each frame. The runner may be late to ask it (askDelayMs: run
// again only some time after its frame went out) and its answers late to
// come (replyDelayMs).
class StandInDisplay final : public platform::DisplayServer
{
public:
    // Each stand-in is a display of its own session, so that the runner
    // relates its clock afresh.
    explicit StandInDisplay(platform::ManualClock &clock) : m_clock(clock)
    {
        static std::uint32_t sessions = 0;
        Session().SessionStartTime = ++sessions;
        setInstance(this);
    }
    ~StandInDisplay() override { setInstance(nullptr); }

    void RoundTrip() override { m_clock.advance(roundTripMs); }
    std::optional<std::uint32_t> ServerTime() override
    {
        if (!serverAheadMs)
            return std::nullopt;
        m_clock.advance(askDelayMs);
        const std::uint32_t reading = server();
        m_clock.advance(replyDelayMs);
        return reading;
    }
    const char *Name() const override { return "stand-in"; }

    bool WatchFrames(std::uintptr_t) override { return frameStamps; }
    // The runner paints and flushes right after the mark: the frame is drawn
    // at the mark's time, on the manual clock.
    void MarkFrame(std::uintptr_t) override { m_drawn = server(); }
    std::optional<std::uint32_t> FrameTime(std::uintptr_t) override
    {
        m_clock.advance(askDelayMs + replyDelayMs);
        const std::optional<std::uint32_t> drawn = m_drawn;
        m_drawn.reset();
        return drawn;
    }

    // The server's clock now.
    std::uint32_t server() const { return m_clock.milliseconds() + std::uint32_t(serverAheadMs.value_or(0)); }

    std::uint32_t roundTripMs = 0;
    std::optional<std::int32_t> serverAheadMs;
    bool frameStamps = false;
    std::uint32_t askDelayMs = 0;
    std::uint32_t replyDelayMs = 0;

private:
    platform::ManualClock &m_clock;
    std::optional<std::uint32_t> m_drawn;
};

// A key as the display server delivers it: to the native window that shows
// `widget`, stamped by the server.
inline void serverKey(QWidget *widget, Qt::Key key, ulong timestamp)
{
    const QPointer<QWindow> handle = widget->window()->windowHandle();
    const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(u'0' + (key - Qt::Key_0))) : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(timestamp + 60);
    if (handle)
        QApplication::sendEvent(handle, &release);
}

// A left click on `control` as the display server delivers it: press and
// release at the control's middle, each stamped by the server.
inline void serverClick(QWidget *control, ulong pressStamp, ulong releaseStamp)
{
    QWidget *top = control->window();
    const QPointF local = control->mapTo(top, control->rect().center());
    const QPointF global = top->mapToGlobal(local);
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, int(pressStamp));
    qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, int(releaseStamp));
}
