#include "runner/items/framework/ItemPresentation.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/ui/DisplayServer.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace runner::items {

Q_LOGGING_CATEGORY(lcPresentation, "sorvanta.presentation")

namespace {

// A window that is not exposed in this time (hidden again at once, covered
// by another window, or a platform that sends no expose) still gets an
// onset, so that its item's time limit runs and the item can end.
constexpr int LateOnsetMs = 1000;
// Mapped input times further from the handling time than this are not of
// the server's clock (events made up by a tool): the handling time stands in.
constexpr std::int32_t InputAgeLimitMs = 60000;
// Readings of the server's clock taken to relate it to the runner's, at most.
constexpr int ClockReadings = 12;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Delivers the input events the display server sends to an item window's
// native window inside an InputScope: whatever handles them, on whichever
// control, through filters or by passing them on, runs inside their delivery
// and takes their time, however late the runner gets to them.
class InputWindowFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType() || !ItemPresentation::IsTimedInput(event->type()))
            return false;
        ItemPresentation::InputScope input(static_cast<const QInputEvent *>(event));
        static_cast<QObject *>(watched)->event(event);
        return true;
    }
};

} // namespace

bool ItemPresentation::IsTimedInput(QEvent::Type type)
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

namespace {

// A widget that paints through a surface of its own (web views, OpenGL,
// native children) turns the window it sits in into a composited one: such
// item windows keep a native window of their own.
bool needsOwnSurface(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_NativeWindow) || widget->inherits("QWebEngineView") ||
           widget->inherits("QOpenGLWidget") || widget->inherits("QQuickWidget") || widget->inherits("QRhiWidget");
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

ItemPresentation::ItemPresentation() : m_inputFilter(new InputWindowFilter(this))
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void ItemPresentation::watch(QWindow *handle)
{
    if (!handle)
        return;
    platform::DisplayServer &display = platform::DisplayServer::instance();
    const std::uint32_t session = Session().SessionStartTime;
    if (m_watchedDisplay != &display || m_watchedSession != session) {
        // The display server is asked again in each session (another one, a
        // test's stand-in, has records of its own).
        m_watchedDisplay = &display;
        m_watchedSession = session;
        for (Watched &w : m_watched)
            w.asked = w.frameStamps = false;
    }
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [](const Watched &w) { return !w.handle; }),
                    m_watched.end());
    auto known =
        std::find_if(m_watched.begin(), m_watched.end(), [handle](const Watched &w) { return w.handle == handle; });
    if (known == m_watched.end()) {
        handle->installEventFilter(m_inputFilter);
        known = m_watched.insert(m_watched.end(), Watched{handle});
    }
    if (!known->asked) {
        known->asked = true;
        known->frameStamps = display.WatchFrames(handle->winId());
    }
}

const ItemPresentation::Watched *ItemPresentation::watched(const QWindow *handle) const
{
    const auto known =
        std::find_if(m_watched.begin(), m_watched.end(), [handle](const Watched &w) { return w.handle == handle; });
    return known != m_watched.end() && m_watchedDisplay == &platform::DisplayServer::instance() &&
                   m_watchedSession == Session().SessionStartTime
               ? &*known
               : nullptr;
}

void ItemPresentation::markFrame(const QWindow *handle)
{
    if (const Watched *w = watched(handle); w && w->frameStamps)
        platform::DisplayServer::instance().MarkFrame(handle->winId());
}

void ItemPresentation::WhenPresented(QWidget *window, Presented presented)
{
    if (!window || !presented)
        return;
    QWidget *top = window->window();
    QWindow *handle = top->windowHandle();
    watch(handle);
    if (top->isVisible() && handle && handle->isExposed()) {
        // Whatever changed is painted and flushed now, not at the next
        // update request a few milliseconds later. A widget just shown asks
        // for its repaint through a posted event: taken now, it is in this
        // frame, not in a second one painted after it.
        markFrame(handle);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &update);
        presented(handOver(handle));
        settleLater(top);
        return;
    }
    m_pending.push_back({top, std::move(presented), QDeadlineTimer(LateOnsetMs)});
    QTimer::singleShot(LateOnsetMs, this, [this] { presentLate(); });
}

std::uint32_t ItemPresentation::handOver(const QWindow *handle)
{
    platform::DisplayServer &display = platform::DisplayServer::instance();
    const Watched *w = watched(handle);
    const char *why = "the display server keeps no record of the frames it draws";
    if (w && w->frameStamps) {
        // The server's own time of drawing the frame's first pixels: neither
        // this process being run late after the flush nor a late answer
        // moves it.
        if (const std::optional<std::uint32_t> drawn = display.FrameTime(handle->winId())) {
            const std::uint32_t now = platform::timeGetTime();
            if (mapInputClock()) {
                const std::uint32_t onset = *drawn + m_inputOffset;
                if (inAgeRange(std::int32_t(now - onset)))
                    return onset;
                why = "the display server's record of the frame is not of its clock";
            } else {
                why = "the display server's clock cannot be read";
            }
        } else {
            why = "the display server drew nothing for it";
        }
    }
    noteOnsetFallback(why);
    return serverReading();
}

std::uint32_t ItemPresentation::serverReading()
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
        return inAgeRange(std::int32_t(now - onset)) ? onset : now;
    }
    display.RoundTrip();
    return platform::timeGetTime();
}

void ItemPresentation::noteOnsetFallback(const char *why)
{
    startSessionLog();
    if (m_onsetFallbackLogged)
        return;
    m_onsetFallbackLogged = true;
    qCInfo(lcPresentation).noquote() << currentItemName() +
                                            u": its onset is the display server's clock read after "
                                            u"the frame was handed over, not the frame's own "
                                            u"time (" +
                                            QLatin1String(why) + u')';
}

bool ItemPresentation::inAgeRange(std::int32_t age) const
{
    // A time a little ahead of the runner's clock is within the measure of
    // the two clocks' offset, and stays as it is: a response time taken from
    // two stamps of the server is right whatever that offset.
    return age >= -m_mapSlack && age <= InputAgeLimitMs;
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
    watch(handle);
    markFrame(handle);
    static_cast<QObject *>(handle)->event(expose);
    const std::uint32_t onset = handOver(handle);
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
    if (type == QEvent::Expose && !m_pending.empty()) {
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
    // Each reading bounds the offset: the server read its clock between the
    // runner's readings before and after, so (the clocks counting the same
    // milliseconds) runner = server + offset with offset in [before - server,
    // after - server]. The readings' common range is the offset's; on a busy
    // machine a reading may be stretched by this process waiting to run
    // again after the answer, rarely before the request went out, so the
    // range's low end, where the server answered at once, is taken.
    std::int64_t low = INT64_MIN, high = INT64_MAX;
    for (int reading = 0; reading < ClockReadings && (low < high || reading == 0); ++reading) {
        const std::uint32_t before = platform::timeGetTime();
        const std::optional<std::uint32_t> server = display.ServerTime();
        const std::uint32_t after = platform::timeGetTime();
        if (!server)
            break;
        const std::int64_t from = std::int32_t(before - *server);
        const std::int64_t to = from + std::int32_t(after - before);
        if (m_mappable && (to < low || from > high)) {
            // Clocks that do not count the same milliseconds (a server on
            // another machine): the best single reading stands.
            if (to - from < high - low)
                low = from, high = to;
            continue;
        }
        low = m_mappable ? std::max(low, from) : from;
        high = m_mappable ? std::min(high, to) : to;
        m_mappable = true;
    }
    if (m_mappable) {
        m_inputOffset = std::uint32_t(std::int32_t(low));
        m_mapSlack = std::int32_t(std::min<std::int64_t>(high - low, 1000)) + 1;
        qCDebug(lcPresentation) << "input times: server clock + " << std::int32_t(m_inputOffset)
                                << "ms is the runner's clock (" << display.Name() << ")";
    }
    return m_mappable;
}

void ItemPresentation::startSessionLog()
{
    const std::uint32_t session = Session().SessionStartTime;
    if (m_loggedSession == session)
        return;
    m_loggedSession = session;
    m_inputFallbackLogged = false;
    m_onsetFallbackLogged = false;
}

QString ItemPresentation::currentItemName()
{
    const SessionState &s = Session();
    QString name = s.CurrentItemForm ? s.CurrentItemForm->objectName() : QStringLiteral("the item window");
    if (s.CurrentItem > 0 && s.CurrentItem < s.ItemTable.size()) {
        name += u", item " + QString::number(s.CurrentItem);
        const QString variable = s.ItemTable.at(s.CurrentItem).VarName;
        if (!variable.isEmpty())
            name += u" (" + variable + u')';
    }
    return name;
}

void ItemPresentation::NoteUntimedInput(const QString &why)
{
    startSessionLog();
    if (m_inputFallbackLogged)
        return;
    m_inputFallbackLogged = true;
    qCInfo(lcPresentation).noquote() << currentItemName() + u": " + why +
                                            u": response times are taken when the runner handles the input";
}

const ItemPresentation::Input *ItemPresentation::currentInput() const
{
    // An input of an outer event loop is not the one being handled in a
    // nested loop (a box opened by its handler): a timer there is no input.
    if (m_inputs.empty() || m_inputs.back().loopLevel != loopLevel())
        return nullptr;
    return &m_inputs.back();
}

std::optional<std::uint32_t> ItemPresentation::HandledInputTime()
{
    const Input *input = currentInput();
    if (!input)
        return std::nullopt;
    if (!input->event)
        return input->takenTime;
    const std::uint32_t now = platform::timeGetTime();
    QString why;
    if (input->timestamp == 0) {
        why = QStringLiteral("an input event carries no timestamp");
    } else if (!mapInputClock()) {
        why = QStringLiteral("the display server's clock cannot be read");
    } else {
        const std::uint32_t mapped = std::uint32_t(input->timestamp) + m_inputOffset;
        if (inAgeRange(std::int32_t(now - mapped)))
            return mapped;
        why = QStringLiteral("an input event's timestamp is not of the display server's clock");
    }
    NoteUntimedInput(why);
    return now;
}

std::uint32_t ItemPresentation::InputEventTime()
{
    if (const std::optional<std::uint32_t> time = HandledInputTime())
        return *time;
    return platform::timeGetTime();
}

ItemPresentation::InputScope::InputScope(const QInputEvent *event)
{
    std::vector<Input> &inputs = instance().m_inputs;
    m_depth = inputs.size();
    inputs.push_back({event, event ? event->timestamp() : 0, std::nullopt, loopLevel()});
}

ItemPresentation::InputScope::InputScope(std::optional<std::uint32_t> takenTime)
{
    std::vector<Input> &inputs = instance().m_inputs;
    m_depth = inputs.size();
    // Nothing taken (no input was being handled): the clock now, as outside
    // an input event, also where an outer event is still being delivered.
    inputs.push_back({nullptr, 0, takenTime, takenTime ? loopLevel() : -1});
}

ItemPresentation::InputScope::~InputScope()
{
    std::vector<Input> &inputs = instance().m_inputs;
    if (inputs.size() > m_depth)
        inputs.resize(m_depth);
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
    if (!qobject_cast<ItemWindow *>(window) || geometry.isEmpty() || (state & Qt::WindowMinimized))
        return false;
    QWidget *host = stage();
    if (window->parentWidget() != host) {
        if (window->parentWidget() || window->testAttribute(Qt::WA_WState_Created) || carriesOwnSurface(window))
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

} // namespace runner::items
