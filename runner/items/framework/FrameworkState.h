#pragma once

#include "runner/items/framework/ControlRatio.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QWebEngineView;

namespace runner::items {

// What the item-window framework keeps between its calls: the proportional
// layout of the window placed last and the web panes made since the last
// clear. One object, reached through instance(); the session's own state
// lives in SessionState.
struct FrameworkState
{
    QList<ControlRatio> ControlRatios;
    double RecordedFormHeight = 0; // twips
    float FontScaleFactor = 1.0f;

    qint16 HtmlPaneCount = 0;
    QList<QPointer<QWidget>> HtmlPaneBoxes; // panes 1..count at 0..count-1
    QList<QPointer<QWebEngineView>> HtmlPaneBrowsers;

    // Wording2 of the item prepared last, with every inserted answer
    // HTML-escaped: what a page shows in place of the item's wording.
    QString Wording2Html;

    static FrameworkState &instance();
};

} // namespace runner::items
