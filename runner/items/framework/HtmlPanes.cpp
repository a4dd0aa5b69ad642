#include "runner/items/framework/HtmlPanes.h"

#include "platform/PathHelper.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/ItemControls.h"

#include <QDir>
#include <QFrame>
#include <QLoggingCategory>
#include <QUrl>
#include <QWebEngineView>

#include <limits>

namespace runner::items {

Q_LOGGING_CATEGORY(lcPanes, "sorvanta.htmlpanes")

namespace {

// A page name from a document stays inside the experiment folder.
bool climbsOut(const QString &file)
{
    const QString native = platform::PathHelper::toNative(file);
    const QStringList parts = native.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// The runner names its own pages (the workbook's redirect page in the data
// folder) by their full paths; a full path into the experiment or the data
// folder is opened as it stands. Any other name is taken as relative to the
// experiment folder ("\intro.htm" among them, as Windows joins it).
bool fullPathInside(const QString &file, const QStringList &folders)
{
    const QString native = QDir::cleanPath(platform::PathHelper::toNative(file));
    for (const QString &folder : folders) {
        const QString root = QDir::cleanPath(platform::PathHelper::toNative(folder));
        if (!folder.isEmpty() && native.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

void HtmlPanes::AddHtmlPane(qint16 left, qint16 top, qint16 width, qint16 height, QString &file)
{
    addPane(FrameworkSession::activeItemForm(), FrameworkSession::experimentFolder(), left, top, width, height, file);
}

void HtmlPanes::addPane(QWidget *window, const QString &experimentFolder, int left, int top, int width, int height,
                        QString &file)
{
    FrameworkState &state = FrameworkState::instance();
    const bool refused = climbsOut(file);
    if (refused || !fullPathInside(file, {experimentFolder, FrameworkSession::dataRoot()}))
        file = experimentFolder + QLatin1Char('\\') + file;
    if (state.HtmlPaneCount == std::numeric_limits<qint16>::max()) {
        qCWarning(lcPanes) << "too many web panes; no pane for" << file;
        return;
    }
    ++state.HtmlPaneCount;
    const int number = state.HtmlPaneCount;
    state.HtmlPaneBoxes.resize(number);
    state.HtmlPaneBrowsers.resize(number);

    QWidget *picture = ItemControls::find(window, QStringLiteral("Picture1"));
    const QString boxName = QStringLiteral("HTML_PB") + QString::number(number);
    if (!picture || ItemControls::find(window, boxName)) {
        // No stage to put the pane on, or the name is taken on this window.
        ClearHtmlPanes();
        return;
    }
    auto *box = new QFrame(picture);
    box->setObjectName(boxName);
    box->setFrameShape(QFrame::NoFrame);
    box->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height));
    state.HtmlPaneBoxes[number - 1] = box;

    auto *browser = new QWebEngineView(box);
    browser->setObjectName(QStringLiteral("HTML_BW") + QString::number(number));
    // The browser reaches 2 pixels past the box's top and left edges, 24 past
    // its right and nearly 500 twips past its bottom, so that the box shows
    // the page without the browser's frame and scroll bars.
    browser->setGeometry(-2, -2, box->width() + 26, box->height() + Twips::toPixelsY(500));
    state.HtmlPaneBrowsers[number - 1] = browser;

    if (refused) {
        qCWarning(lcPanes) << "page name leaves the experiment folder, not shown:" << file;
    } else {
        const QString path = platform::PathHelper::resolve(file);
        browser->load(QUrl::fromLocalFile(path));
    }
    browser->show();
    box->show();
}

void HtmlPanes::ClearHtmlPanes()
{
    FrameworkState &state = FrameworkState::instance();
    state.HtmlPaneCount = 0;
    state.HtmlPaneBoxes.clear();
    state.HtmlPaneBrowsers.clear();
}

qint16 HtmlPanes::HtmlPaneCount()
{
    return FrameworkState::instance().HtmlPaneCount;
}

QList<QPointer<QWidget>> HtmlPanes::HtmlPaneBoxes()
{
    return FrameworkState::instance().HtmlPaneBoxes;
}

QList<QPointer<QWebEngineView>> HtmlPanes::HtmlPaneBrowsers()
{
    return FrameworkState::instance().HtmlPaneBrowsers;
}

} // namespace runner::items
