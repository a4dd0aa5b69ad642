#include "runner/items/web/fHtml.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/ItemPresentation.h"
#include "runner/items/web/BrowserButtons.h"
#include "runner/items/web/FormFields.h"
#include "runner/items/web/PageTags.h"
#include "runner/items/web/TrackingLog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QToolBar>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace runner::items {

Q_LOGGING_CATEGORY(lcHtml, "sorvanta.fhtml")

// The page of the window's browser: its navigation requests go to the window.
class HtmlItemPage : public QWebEnginePage
{
public:
    HtmlItemPage(fHtml *window, QObject *parent) : QWebEnginePage(parent), m_window(window) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return m_window ? m_window->navigationRequested(url, type, isMainFrame) : true;
    }

private:
    QPointer<fHtml> m_window;
};

// What the script injected into every page reaches: the body of each POST
// form the page sends (Qt WebEngine hands no form body to the navigation hook).
class HtmlFormBridge : public QObject
{
    Q_OBJECT

public:
    explicit HtmlFormBridge(fHtml *window) : QObject(window), m_window(window) {}
    Q_INVOKABLE bool formPosted(const QString &action, const QString &body)
    {
        return m_window ? m_window->formPosted(action, body) : true;
    }

private:
    QPointer<fHtml> m_window;
};

namespace {

// Every POST form is held back until the runner has taken its fields; the
// runner answers whether the page may send it on. Handlers of the page run
// first (bubbling phase), so a page that cancels its own submission sends
// nothing. GET forms go through the navigation hook with their query.
const char *CaptureScript = R"JS(
(function () {
  if (window.__svForms) return;
  var bridge = null, waiting = [];
  window.__svForms = true;
  var nativeSubmit = HTMLFormElement.prototype.submit;
  function send(form, submitter) {
    var data = new FormData(form);
    if (submitter && submitter.name) data.append(submitter.name, submitter.value || '');
    var body = new URLSearchParams(data).toString();
    var action = submitter && submitter.hasAttribute('formaction') ? submitter.formAction : form.action;
    var go = function () {
      bridge.formPosted(action, body, function (onward) {
        if (!onward) return;
        var extra = null, written = form.getAttribute('action');
        if (submitter && submitter.name) {
          extra = document.createElement('input');
          extra.type = 'hidden'; extra.name = submitter.name; extra.value = submitter.value || '';
          form.appendChild(extra);
        }
        form.setAttribute('action', action);
        nativeSubmit.call(form);
        if (written === null) form.removeAttribute('action'); else form.setAttribute('action', written);
        if (extra) extra.remove();
      });
    };
    if (bridge) go(); else waiting.push(go);
  }
  function isPost(form) { return (form.getAttribute('method') || '').toLowerCase() === 'post'; }
  document.addEventListener('submit', function (e) {
    var form = e.target;
    if (e.defaultPrevented || !(form instanceof HTMLFormElement) || !isPost(form)) return;
    e.preventDefault();
    send(form, e.submitter);
  }, false);
  HTMLFormElement.prototype.submit = function () {
    if (isPost(this)) send(this, null); else nativeSubmit.call(this);
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.svForms;
    var ready = waiting; waiting = [];
    ready.forEach(function (go) { go(); });
  });
})();
)JS";

QString webChannelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHtml) << "qwebchannel.js not found: POST forms are not captured";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

bool startsWithWebPrefix(const QString &file)
{
    return file.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ||
           file.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(platform::PathHelper::resolve(folder)).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

} // namespace

fHtml::fHtml() : ItemWindow(QStringLiteral("fHtml"))
{
    setStyleSheet(QStringLiteral("fHtml { background: black; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    m_toolbar = addControl<QToolBar>(this, QStringLiteral("tb"), 0, 0, 9612, 480);
    // The toolbar has a face of its own. Its flat buttons draw only their
    // captions until the mouse is over one, and on the window's black those
    // captions cannot be seen; the window's colour must not reach it either.
    QPalette face = m_toolbar->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    m_toolbar->setPalette(face);
    m_toolbar->setAutoFillBackground(true);
    for (const QString &key : BrowserButtons::all()) {
        QAction *action = m_toolbar->addAction(key);
        action->setObjectName(key);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, key] { toolbarButton(key); });
    }
    m_toolbar->hide();

    m_browser = addControl<QWebEngineView>(this, QStringLiteral("WB"), 150, 150, 9288, 6468);
    auto *page = new HtmlItemPage(this, m_browser);
    m_browser->setPage(page);
    m_bridge = new HtmlFormBridge(this);
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("svForms"), m_bridge);
    page->setWebChannel(channel);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (m_finished || m_firstPageShown)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
            m_firstPageShown = true;
        } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            endWithMessage(QStringLiteral("The page '") + m_pageFile + QStringLiteral("' could not be shown (") +
                           info.errorString() + QStringLiteral(").  This item will be skipped."));
        }
    });

    QTimer *timer = createTimer1(100);
    connect(timer, &QTimer::timeout, this, [this] {
        const SessionState &s = Session();
        if (qint64(s.ItemOnsetTime) + s.PageDuration < qint64(platform::timeGetTime()))
            FinishWebItem();
    });
    qApp->installEventFilter(this);
}

fHtml::~fHtml()
{
    qApp->removeEventFilter(this);
}

void fHtml::injectCaptureScript()
{
    // Only a custom page takes answers: other pages send their forms untouched.
    const QString channelJs = webChannelScript();
    if (channelJs.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(QStringLiteral("svForms"));
    script.setSourceCode(channelJs + QString::fromUtf8(CaptureScript));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    m_browser->page()->scripts().insert(script);
}

QUrl fHtml::pageUrl() const
{
    if (m_pageFile.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + m_pageFile);
    if (m_pageFile.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        return QUrl(m_pageFile);
    return QUrl::fromLocalFile(QFileInfo(platform::PathHelper::resolve(m_pageFile)).absoluteFilePath());
}

void fHtml::Load()
{
    SessionState &s = Session();
    const ItemRecord *record = FrameworkSession::currentRecord();
    const bool itemLevel = FrameworkSession::currentItem() >= 1 && record;
    if (itemLevel && record->Type == QLatin1String("webtracker"))
        m_kind = Kind::Tracked;
    else if (itemLevel && record->Type != QLatin1String("html"))
        m_kind = Kind::Custom;

    // The toolbar of "browser.txt".
    const QStringList buttons = BrowserButtons::fromFolder(s.Identity.ExperimentFolder);
    for (QAction *action : m_toolbar->actions())
        action->setVisible(buttons.contains(action->objectName()));
    m_toolbarShown = !buttons.isEmpty();
    if (m_toolbarShown) {
        m_toolbar->show();
        // On a main window taller than 600 pixels the browser starts just
        // below the toolbar at design scale; otherwise it keeps its design top.
        const double tpp = Twips::perPixelY();
        int topTwips = 150;
        if (s.Geometry.Height > 600 * tpp)
            topTwips = s.ScreenHeight > 0 ? int(480 * 600 * tpp / s.ScreenHeight) : 480;
        const int barTop = Bar1() ? Bar1()->y() : height();
        const int top = Twips::toPixelsY(topTwips);
        m_browser->setGeometry(0, top, width(), qMax(0, barTop - top));
        m_toolbar->setGeometry(0, 0, width(), m_toolbar->height());
    }

    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(s.PageDuration == 0 && m_kind != Kind::Custom);

    m_pageFile = s.PageFile;
    if (!(m_pageFile.size() >= 2 && m_pageFile.at(1) == u':') && !startsWithWebPrefix(m_pageFile))
        m_pageFile = s.Identity.ExperimentFolder + u'\\' + m_pageFile;
    m_firstUrl = pageUrl();
    if (m_firstUrl.isLocalFile() && !QFileInfo(m_firstUrl.toLocalFile()).isFile()) {
        // A page of the experiment's own list counts as the file sequencer's
        // missing files do: the run goes on, and ends with the failure status.
        if (FrameworkSession::currentItem() <= 0)
            RunnerStartup::NoteRunFailure();
        endWithMessage(QStringLiteral("The file '") + platform::PathHelper::toNative(m_pageFile) +
                       QStringLiteral("' was requested but not found.  This item will be skipped."));
        return;
    }

    if (m_kind == Kind::Tracked) {
        m_trackingLogPath = TrackingLog::path(s.Identity.DataRoot, record->VarName, s.Preferences.StationCode);
        if (!TrackingLog::ensureHeader(m_trackingLogPath))
            platform::MsgBox(TrackingLog::refusedMessage(m_trackingLogPath), platform::Msg::Information,
                             s.Message(111));
        m_windowLoadTime = m_pageTimeIn = TrackingLog::now();
    }

    QUrl first = m_firstUrl;
    if (m_kind == Kind::Custom)
        injectCaptureScript();
    if (m_kind == Kind::Custom && first.isLocalFile()) {
        const QString copy = PageTags::MakePageCopy(first.toLocalFile());
        if (!copy.isEmpty()) {
            m_copies.append(copy);
            first = QUrl::fromLocalFile(copy);
        }
    }
    m_browser->load(first);

    PlaceItemForm();
    ShowItem();
    TakeOnset();
    if (s.PageDuration >= 1)
        AfterOnset([this] { SetTimer1Enabled(true); });
}

bool fHtml::navigationRequested(const QUrl &url, QWebEnginePage::NavigationType type, bool mainFrame)
{
    if (m_finished)
        return false;
    if (!mainFrame || m_kind == Kind::Plain)
        return true;
    if (m_kind == Kind::Tracked) {
        if (!m_currentPageUrl.isEmpty())
            BrowseWriteData();
        m_currentPageUrl = url.toString();
        m_pageTimeIn = TrackingLog::now();
        return true;
    }
    // A custom page: a form's fields (a GET query; a POST body came through
    // the bridge before its navigation) may end the item.
    const bool postAlreadyTaken = m_postSent && type == QWebEnginePage::NavigationTypeFormSubmitted;
    m_postSent = false;
    if (!postAlreadyTaken && url.hasQuery() && isAnswerSource(url) && captureFormFields(url.query(QUrl::FullyEncoded)))
        return false;
    if (url.isLocalFile()) {
        const QString copy = PageTags::MakePageCopy(url.toLocalFile());
        if (!copy.isEmpty()) {
            m_copies.append(copy);
            // Navigating from inside the hook would re-enter the browser.
            QMetaObject::invokeMethod(
                this,
                [this, copy] {
                    if (!m_finished)
                        m_browser->load(QUrl::fromLocalFile(copy));
                },
                Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

bool fHtml::formPosted(const QString &action, const QString &body)
{
    if (m_finished)
        return false;
    if (m_kind != Kind::Custom)
        return true;
    const QUrl target = m_browser->page()->url().resolved(QUrl(action));
    if (!isAnswerSource(target))
        return true;
    const QString query = target.query(QUrl::FullyEncoded);
    if (captureFormFields(FormFields::submission(body.toLatin1(), query)))
        return false;
    m_postSent = true;
    return true;
}

bool fHtml::isAnswerSource(const QUrl &target) const
{
    // Only the experiment's own pages give answers: the page that sends the
    // fields and the page they go to both lie in the experiment folder.
    const QString folder = canonicalFolder(Session().Identity.ExperimentFolder) + u'/';
    auto inside = [&folder](const QUrl &url) {
        if (!url.isLocalFile())
            return false;
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        return !path.isEmpty() && path.startsWith(folder);
    };
    const QUrl source = m_browser->page()->url();
    if (inside(source) && inside(target))
        return true;
    qCInfo(lcHtml) << "fields not taken as answers: from" << source << "to" << target;
    return false;
}

bool fHtml::captureFormFields(const QString &submission)
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record)
        return false;
    // The page sends its fields some time after the click or key that sent
    // them; that event's own time is the page's, out of the runner's reach.
    ItemPresentation &presentation = ItemPresentation::instance();
    if (!presentation.HandledInputTime())
        presentation.NoteUntimedInput(QStringLiteral("a web page's answers arrive after the page has sent them"));
    const FormFields::Result result = FormFields::capture(submission, record->Password, SinceOnset());
    if (!FormFields::endsItem(result, record->Password))
        return false;
    // The item ends once the browser's own call has returned; the answer's
    // time is that of the submission.
    m_finished = true;
    const qint32 responseTime = TakeResponseTime();
    QMetaObject::invokeMethod(
        this, [this, responseTime] { finishWith(responseTime); }, Qt::QueuedConnection);
    return true;
}

void fHtml::FinishWebItem()
{
    if (m_finished || isUnloaded())
        return;
    m_finished = true;
    finishWith(TakeResponseTime());
}

void fHtml::finishWith(qint32 responseTime)
{
    if (isUnloaded())
        return;
    SessionState &s = Session();
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (FrameworkSession::currentItem() <= 0 || !record) {
        EndItem(QString());
        return;
    }
    const int q = s.CurrentQuestionnaire, item = s.CurrentItem, col = s.ResponseColumn;
    // The answers a form sent stay; "ok" and the time of the end fill in
    // what it left empty.
    if (s.Responses.contains(q, item, col) && s.ResponseTimes.contains(q, item, col)) {
        if (!s.Responses(q, item, col).isValid() || s.Responses(q, item, col).toString().isEmpty())
            StoreResponseValue(QStringLiteral("ok"), col);
        if (s.ResponseTimes(q, item, col) == 0)
            StoreResponseTime(responseTime, col);
    }
    EndItem(record->SkipTo);
}

void fHtml::endWithMessage(const QString &message)
{
    if (m_finished || isUnloaded())
        return;
    m_finished = true;
    qCWarning(lcHtml) << message;
    platform::MsgBox(message, platform::Msg::Information, Session().Message(111));
    EndItem(QStringLiteral("none"));
}

void fHtml::BrowseWriteData()
{
    if (m_kind != Kind::Tracked || m_currentPageUrl.isEmpty())
        return;
    const QDateTime out = TrackingLog::now();
    if (m_windowLoadTime.secsTo(out) == 0)
        return;
    const SessionState &s = Session();
    const TrackingLog::Row row{s.Identity.subject().oneLine(), s.Identity.condition().oneLine(), m_currentPageUrl,
                               m_pageTimeIn, out};
    if (!TrackingLog::appendRow(m_trackingLogPath, row))
        platform::MsgBox(TrackingLog::refusedMessage(m_trackingLogPath), platform::Msg::Information, s.Message(111));
}

void fHtml::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (m_finished || isUnloaded())
        return;
    if (button == QLatin1String("Continue")) {
        BrowseWriteData();
        FinishWebItem();
    } else if (button == QLatin1String("GoBack")) {
        BrowseWriteData();
        m_finished = true;
        EndItemGoBack();
    }
}

void fHtml::toolbarButton(const QString &key)
{
    if (m_finished)
        return;
    if (key == QLatin1String("Back"))
        m_browser->back();
    else if (key == QLatin1String("Forward"))
        m_browser->forward();
    else if (key == QLatin1String("Refresh"))
        m_browser->reload();
    else if (key == QLatin1String("Home"))
        m_browser->load(m_firstUrl);
    else if (key == QLatin1String("Stop"))
        m_browser->stop();
    // "Search": the browser here has no search page of its own.
}

void fHtml::KeyDown(int &keyCode, int shift)
{
    m_keyActed = false;
    if (FrameworkSession::currentItem() >= 1 && m_kind == Kind::Custom && keyCode == VirtualKey::Space)
        return;
    if (keyCode == VirtualKey::Right) {
        m_keyActed = true;
        ItemWindow::KeyDown(keyCode, shift);
        return;
    }
    if (shift != 0 || m_kind == Kind::Tracked)
        return;
    m_keyActed = PressBarKey(keyCode, QString());
}

bool fHtml::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees every key first, also those meant for the page.
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && isAncestorOf(widget) && !isUnloaded()) {
            auto *key = static_cast<QKeyEvent *>(event);
            m_filteredKey = key->key();
            m_filteredKeyTime = key->timestamp();
            m_keyActed = false;
            ItemWindow::keyPressEvent(key);
            if (m_keyActed)
                return true;
            key->ignore();
        }
    }
    return ItemWindow::eventFilter(watched, event);
}

void fHtml::keyPressEvent(QKeyEvent *event)
{
    // A key the page did not use comes back to the window: it was seen.
    if (event->key() == m_filteredKey && event->timestamp() == m_filteredKeyTime) {
        event->accept();
        return;
    }
    ItemWindow::keyPressEvent(event);
}

void fHtml::FormUnload()
{
    qApp->removeEventFilter(this);
    if (m_browser)
        m_browser->stop();
    for (const QString &copy : std::as_const(m_copies))
        QFile::remove(copy);
}

} // namespace runner::items

#include "fHtml.moc"
