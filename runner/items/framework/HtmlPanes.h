#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QWebEngineView;

namespace runner::items {

// Web pages shown inside an item window's display area: a borderless box in
// Picture1 ("HTML_PB<n>") holding a browser ("HTML_BW<n>") that reaches past
// the box's edges, so that the box shows only the page and no frame.
class HtmlPanes
{
public:
    // left, top, width, height: twips in Picture1 of ActiveItemForm; file
    // relative to the experiment folder (or a full path into the experiment
    // or the data folder), changed into the full path.
    static void AddHtmlPane(qint16 left, qint16 top, qint16 width, qint16 height, QString &file);
    // Forgets the panes (the controls stay with their window).
    static void ClearHtmlPanes();

    // The same on a given window and folder. The engine's background pages
    // come with the twips of the whole screen, which on a large screen exceed
    // 16 bits; they are taken whole.
    static void addPane(QWidget *window, const QString &experimentFolder, int left, int top, int width, int height,
                        QString &file);

    static qint16 HtmlPaneCount();
    static QList<QPointer<QWidget>> HtmlPaneBoxes();
    static QList<QPointer<QWebEngineView>> HtmlPaneBrowsers();
};

} // namespace runner::items
