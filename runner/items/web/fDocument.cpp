#include "runner/items/web/fDocument.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/web/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPdfDocument>
#include <QPdfView>
#include <QTimer>

namespace runner::items {

Q_LOGGING_CATEGORY(lcDocument, "sorvanta.fdocument")

namespace {

constexpr qint32 ShortestShowMs = 1000;

QString problemMessage(const QString &file)
{
    return QStringLiteral("There is a problem displaying the requested document ") + file +
           QStringLiteral(".  You might try saving it an an HTML file and presenting it as an HTML "
                          "item or file. "
                          "This item will be skipped.");
}

} // namespace

fDocument::fDocument() : ItemWindow(QStringLiteral("fDocument"))
{
    setWindowTitle(QStringLiteral("Document"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("fDocument { background: #808080; }"));
    m_document = new QPdfDocument(this);
    m_view = addControl<QPdfView>(Picture1() ? Picture1() : this, QStringLiteral("OLE1"), 1, 0, 9600, 7200);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // The shown pages take no input: the window's keys and bar stay in charge.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->hide();

    QTimer *timer = createTimer1(100);
    connect(timer, &QTimer::timeout, this, [this] {
        const SessionState &s = Session();
        if (m_shown && qint64(s.ItemOnsetTime) + s.DocumentDuration < qint64(platform::timeGetTime()))
            tryFinish();
    });
}

fDocument::~fDocument() = default;

void fDocument::Load()
{
    SessionState &s = Session();
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(s.DocumentDuration == 0);

    const QString name = s.DocumentFile;
    QString path = platform::PathHelper::toNative(name);
    if (!platform::PathHelper::isAbsolute(path))
        path = platform::PathHelper::join(s.Identity.ExperimentFolder, name);
    path = platform::PathHelper::resolve(path);
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("The file '") + platform::PathHelper::toNative(name) +
             QStringLiteral("' was requested but not found.  This item will be skipped."));
        return;
    }
    if (!LibreOffice::installed()) {
        fail(QStringLiteral("429 LibreOffice, which shows documents, is not installed.  This item "
                            "will be skipped."));
        return;
    }
    m_file = path;

    // The container covers the main window's size from 1 twip left, or from
    // the item's own top and left; PlaceItemForm scales it with the window.
    const MainWindowGeometry &g = s.Geometry;
    const int width = g.Width > 0 ? g.Width : Twips::DesignWidth;
    const int height = g.Height > 0 ? g.Height : Twips::DesignHeight;
    const int left = s.DocumentLeft > 0 ? int(s.DocumentLeft * Twips::perPixelX()) : 1;
    const int top = s.DocumentTop > 0 ? int(s.DocumentTop * Twips::perPixelY()) : 0;
    placeControl(m_view, QStringLiteral("OLE1"), left, top, width, height);

    PlaceItemForm();
    fitContainer();
    ShowItem();
    if (s.Preferences.EditMode) {
        startEditing(path);
        return;
    }
    m_conversion = new DocumentConversion(this);
    connect(m_conversion, &DocumentConversion::finished, this, &fDocument::showConverted);
    m_conversion->start(path);
}

void fDocument::fitContainer()
{
    // Scaled with the window, a container of the main window's size reaches
    // past the window's right and bottom edges (by the window's own scale).
    // It keeps its place but ends with the window, so that the pages, fitted
    // to its width, are shown whole across.
    QWidget *parent = m_view->parentWidget();
    if (!parent)
        return;
    const QRect shown = QRect(parent->mapFrom(this, QPoint(0, 0)), size()).intersected(parent->rect());
    const QRect fitted = m_view->geometry().intersected(shown);
    if (!fitted.isEmpty())
        m_view->setGeometry(fitted);
}

void fDocument::showConverted(const QString &pdf, const QString &reason)
{
    if (m_ended || isUnloaded())
        return;
    if (pdf.isEmpty()) {
        qCWarning(lcDocument) << m_file << reason;
        fail(problemMessage(Session().DocumentFile));
        return;
    }
    if (m_document->load(pdf) != QPdfDocument::Error::None || m_document->pageCount() < 1) {
        fail(problemMessage(Session().DocumentFile));
        return;
    }
    m_view->show();
    documentOnScreen();
}

void fDocument::startEditing(const QString &file)
{
    // The participant edits a copy: the researcher's document stays as it is.
    const QString folder = QDir(LibreOffice::temporaryFolder()).filePath(QStringLiteral("edited"));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) {
        fail(problemMessage(Session().DocumentFile));
        return;
    }
    m_editor =
        platform::ProcessLauncher::instance().startOwned(LibreOffice::program(), LibreOffice::editArguments(copy));
    if (!m_editor) {
        fail(problemMessage(Session().DocumentFile));
        return;
    }
    connect(m_editor.get(), &platform::OwnedProgram::ended, this, [this] { tryFinish(); });
    if (!m_ended)
        documentOnScreen();
}

void fDocument::documentOnScreen()
{
    TakeOnset();
    m_shown = true;
    if (Session().DocumentDuration > 0)
        AfterOnset([this] { SetTimer1Enabled(true); });
}

void fDocument::tryFinish()
{
    if (m_ended || isUnloaded() || !m_shown)
        return;
    const qint32 responseTime = TakeResponseTime();
    if (responseTime < ShortestShowMs)
        return;
    m_ended = true;
    if (FrameworkSession::currentItem() <= 0) {
        EndItem(QString());
        return;
    }
    StoreResponse(QStringLiteral("ok"), responseTime);
    const ItemRecord *record = FrameworkSession::currentRecord();
    EndItem(record ? record->SkipTo : QString());
}

void fDocument::fail(const QString &message)
{
    if (m_ended || isUnloaded())
        return;
    m_ended = true;
    platform::MsgBox(message, platform::Msg::Information, QString());
    EndItem(QStringLiteral("none"));
}

void fDocument::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (m_ended || isUnloaded())
        return;
    QString click = QStringLiteral("CLICK");
    BackgroundMedia::PlayClick(click);
    if (button == QLatin1String("Continue")) {
        tryFinish();
    } else if (button == QLatin1String("GoBack")) {
        m_ended = true;
        EndItemGoBack();
    }
}

void fDocument::KeyDown(int &keyCode, int shift)
{
    BarKeysOnly(keyCode, shift, QString());
}

void fDocument::FormUnload()
{
    if (m_conversion)
        m_conversion->cancel();
    // The container's close: the document and its program go with the item.
    if (m_editor)
        m_editor->stop(3000);
    m_document->close();
}

} // namespace runner::items
