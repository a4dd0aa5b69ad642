#include "runner/items/framework/ItemPresentation.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/DisplayServer.h"
#include "runner/engine/SessionState.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPresentation, "sorvanta.presentation")

namespace {

// A window that is not exposed in this time (hidden again at once, covered
// by another window, or a platform that sends no expose) still gets an
// onset, so that its item's time limit runs and the item can end.
constexpr int LateOnsetMs = 1000;
// Mapped input times further from the handling time than this are not of
// the server's clock (events made up by a tool): the handling time stands in.
constexpr std::int32_t InputAgeLimitMs = 60000;

bool isTimedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// A widget that paints through a surface of its own (web views, OpenGL,
// native children) turns the window it sits in into a composited one: such
// item windows keep a native window of their own.
bool needsOwnSurface(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_NativeWindow) || widget->inherits("QWebEngineView") ||
           widget->inherits("QOpenGLWidget") || widget->inherits("QQuickWidget") ||
           widget->inherits("QRhiWidget");
}

bool carriesOwnSurface(const QWidget *window)
{
    if (needsOwnSurface(window))
        return true;
    const QList<QWidget *> inside = window->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), needsOwnSurface);
}

// The window item windows are shown in. Its own picture is never seen: it is
// shown with an item on it and hidden once its last item has gone.
class ItemStage : public QWidget
{
public:
    ItemStage() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("ItemStage"));
        setFocusPolicy(Qt::NoFocus);
        // Whether the runner goes on is up to its own windows.
        setAttribute(Qt::WA_QuitOnClose, false);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
    }

protected:
    // As an item window, the stage closes only with the runner: a close
    // request from the desktop would take the item away.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

QWidget *&stageWindow()
{
    static QWidget *stage = nullptr; // lives as long as the application
    return stage;
}

} // namespace

ItemPresentation &ItemPresentation::instance()
{
    static ItemPresentation *presentation = new ItemPresentation; // lives as long as the application
    return *presentation;
}

ItemPresentation::ItemPresentation()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void ItemPresentation::WhenPresented(QWidget *window, Presented presented)
{
    if (!window || !presented)
        return;
    QWidget *top = window->window();
    const QWindow *handle = top->windowHandle();
    if (top->isVisible() && handle && handle->isExposed()) {
        // Whatever changed is painted and flushed now, not at the next
        // update request a few milliseconds later. A widget just shown asks
        // for its repaint through a posted event: taken now, it is in this
        // frame, not in a second one painted after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &update);
        presented(handOver());
        settleLater(top);
        return;
    }
    m_pending.push_back({top, std::move(presented), QDeadlineTimer(LateOnsetMs)});
    QTimer::singleShot(LateOnsetMs, this, [this] { presentLate(); });
}

std::uint32_t ItemPresentation::handOver()
{
    platform::DisplayServer &display = platform::DisplayServer::instance();
    // Where the server has a clock, its reading right behind the frame is
    // the round trip and the onset at once: the server's own time of taking
    // the frame, however late this process runs again after the reply.
    if (const std::optional<std::uint32_t> server = display.ServerTime()) {
        const std::uint32_t now = platform::timeGetTime();
        if (!mapInputClock())
            return now;
        const std::uint32_t onset = *server + m_inputOffset;
        const std::int32_t age = std::int32_t(now - onset);
        return age >= 0 && age <= InputAgeLimitMs ? onset : now;
    }
    display.RoundTrip();
    return platform::timeGetTime();
}

void ItemPresentation::presentExposed(QWindow *handle, QEvent *expose)
{
    std::vector<Pending> ready;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->window && it->window->windowHandle() == handle) {
            ready.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    if (ready.empty())
        return;
    // The window paints and flushes its first frame while it handles the
    // expose: let it do so now, so that the hand-over follows at once. That
    // frame is the onset; anything the window changes later is not in it
    // and must not delay it.
    static_cast<QObject *>(handle)->event(expose);
    const std::uint32_t onset = handOver();
    for (Pending &pending : ready)
        if (pending.window)
            pending.presented(onset);
    if (!ready.empty() && ready.front().window)
        settleLater(ready.front().window);
    if (m_pending.empty())
        releaseRetired();
}

void ItemPresentation::presentLate()
{
    const std::uint32_t now = platform::timeGetTime();
    std::vector<Pending> late;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!it->window) {
            it = m_pending.erase(it);
        } else if (it->late.hasExpired()) {
            late.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending &pending : late) {
        qCWarning(lcPresentation) << pending.window->objectName() << "was not exposed in" << LateOnsetMs
                                  << "ms: its onset is taken now";
        pending.presented(now);
    }
    if (m_pending.empty())
        releaseRetired();
}

bool ItemPresentation::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (isTimedInput(type)) {
        if (type == QEvent::KeyPress)
            recordInput(static_cast<const QInputEvent *>(event));
    } else if (type == QEvent::Expose && !m_pending.empty()) {
        auto *handle = qobject_cast<QWindow *>(watched);
        if (handle && handle->isExposed()) {
            const auto waiting = std::any_of(m_pending.begin(), m_pending.end(), [handle](const Pending &p) {
                return p.window && p.window->windowHandle() == handle;
            });
            if (waiting) {
                presentExposed(handle, event);
                return true;
            }
        }
    }
    return false;
}

void ItemPresentation::recordInput(const QInputEvent *event)
{
    m_inInput = true;
    m_inputTimestamp = event->timestamp();
    if (m_clearPosted)
        return;
    // The event is delivered as soon as the filter returns; the handling is
    // over by the time the event loop runs posted calls again.
    m_clearPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_clearPosted = false;
            m_inInput = false;
        },
        Qt::QueuedConnection);
}

bool ItemPresentation::mapInputClock()
{
    platform::DisplayServer &display = platform::DisplayServer::instance();
    const std::uint32_t session = Session().SessionStartTime;
    if (m_mapped && m_mappedSession == session && m_mappedDisplay == &display)
        return m_mappable;
    m_mapped = true;
    m_mappedSession = session;
    m_mappedDisplay = &display;
    m_mappable = false;
    // The reading with the shortest bracket of the runner's clock wins; in
    // one millisecond the server's time is that millisecond's.
    std::uint32_t bestSpan = ~0u;
    for (int attempt = 0; attempt < 5 && bestSpan > 0; ++attempt) {
        const std::uint32_t before = platform::timeGetTime();
        const std::optional<std::uint32_t> server = display.ServerTime();
        const std::uint32_t after = platform::timeGetTime();
        if (!server)
            break;
        const std::uint32_t span = after - before;
        if (span < bestSpan) {
            bestSpan = span;
            m_inputOffset = before + span / 2 - *server;
            m_mappable = true;
        }
    }
    if (m_mappable)
        qCDebug(lcPresentation) << "input times: server clock + " << std::int32_t(m_inputOffset)
                                << "ms is the runner's clock (" << display.Name() << ")";
    return m_mappable;
}

std::uint32_t ItemPresentation::InputEventTime()
{
    const std::uint32_t now = platform::timeGetTime();
    if (!m_inInput)
        return now;
    const char *why = nullptr;
    if (m_inputTimestamp == 0) {
        why = "input events carry no timestamp";
    } else if (!mapInputClock()) {
        why = "the display server's clock cannot be read";
    } else {
        const std::uint32_t mapped = std::uint32_t(m_inputTimestamp) + m_inputOffset;
        const std::int32_t age = std::int32_t(now - mapped);
        if (age >= 0 && age <= InputAgeLimitMs)
            return mapped;
        if (age < 0 && age >= -1)
            return now; // the same millisecond, read on either side of its edge
        why = "an input event's timestamp is not of the display server's clock";
    }
    if (!m_fallbackLogged) {
        m_fallbackLogged = true;
        qCInfo(lcPresentation) << why << "on this platform: response times are taken when the event is handled";
    }
    return now;
}

void ItemPresentation::settleLater(QWidget *top)
{
    // The server has read the frame just handed over (the onset's round trip
    // says so), but the backing store only learns that with a round trip of
    // its own when it is next painted: at the next item's frame. Having it
    // ask once the repaints that follow a frame are done, while nothing
    // waits, keeps that round trip out of the next frame.
    QTimer::singleShot(50, top, [top] {
        QBackingStore *store = top->backingStore();
        if (!store || !top->isVisible())
            return;
        store->beginPaint(QRegion(0, 0, 1, 1));
        store->endPaint();
    });
}

QWidget *ItemPresentation::stage()
{
    QWidget *&stage = stageWindow();
    if (!stage)
        stage = new ItemStage;
    return stage;
}

bool ItemPresentation::Host(QWidget *window, const QRect &geometry, Qt::WindowStates state)
{
    if (!window || !window->inherits("ItemWindow") || geometry.isEmpty() ||
        (state & Qt::WindowMinimized))
        return false;
    QWidget *host = stage();
    if (window->parentWidget() != host) {
        if (window->parentWidget() || window->testAttribute(Qt::WA_WState_Created) ||
            carriesOwnSurface(window))
            return false;
        window->setParent(host, Qt::Widget);
    }
    // The stage takes the place and state the window would have had; they
    // are the session window's, the same for every item.
    if (state & Qt::WindowFullScreen) {
        if (!(host->windowState() & Qt::WindowFullScreen) || host->geometry() != geometry) {
            host->setGeometry(geometry);
            host->setWindowState(Qt::WindowFullScreen);
        }
    } else if (host->windowState() != Qt::WindowNoState || host->geometry() != geometry) {
        host->setWindowState(Qt::WindowNoState);
        host->setGeometry(geometry);
    }
    window->setGeometry(QRect(QPoint(), geometry.size()));
    window->setWindowState(state);
    return true;
}

bool ItemPresentation::IsHosted(const QWidget *window)
{
    return window && stageWindow() && window->parentWidget() == stageWindow();
}

QList<QWidget *> ItemPresentation::ItemWindows()
{
    QList<QWidget *> windows;
    QWidget *host = stageWindow();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == host)
            continue;
        windows.append(top);
    }
    if (host)
        for (QObject *child : host->children())
            if (child->isWidgetType())
                windows.append(static_cast<QWidget *>(child));
    return windows;
}

void ItemPresentation::Retire(QWidget *window)
{
    if (!window)
        return;
    m_retired.push_back(window);
    if (m_releasePosted)
        return;
    m_releasePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_releasePosted = false;
            // A next item window on its way releases them after its frame.
            if (m_pending.empty())
                releaseRetired();
        },
        Qt::QueuedConnection);
}

void ItemPresentation::HideRetired()
{
    for (const QPointer<QWidget> &window : m_retired)
        if (window)
            window->hide();
}

void ItemPresentation::releaseRetired()
{
    std::vector<QPointer<QWidget>> retired;
    retired.swap(m_retired);
    for (const QPointer<QWidget> &window : retired) {
        if (window) {
            window->hide();
            // Released from inside a nested loop (a box the next item shows,
            // a modal rating), the window may still have a handler on the
            // stack below that loop: it goes once the loop has returned.
            platform::DeferredDeletion::deleteLater(window);
        }
    }
    // With its last item gone the stage goes too, uncovering the session
    // window (or the item window shown over it meanwhile).
    QWidget *host = stageWindow();
    if (!host || host->isHidden())
        return;
    const QList<QWidget *> shown = host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (std::none_of(shown.begin(), shown.end(), [](const QWidget *w) { return !w->isHidden(); }))
        host->hide();
}
