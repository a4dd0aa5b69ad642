#include "runner/items/framework/ItemPlacement.h"

#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/ItemControls.h"
#include "runner/items/framework/ItemPresentation.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace runner::items {

namespace {

bool placesItself(const QWidget *control)
{
    // The two video players size and place themselves.
    const QString name = control->objectName();
    return name.contains(QLatin1String("Ovidane")) || name.contains(QLatin1String("AceMedia"));
}

// A label keeps its share of the window, but never becomes lower than one
// line of its (scaled) font: the design heights suit the design fonts, and a
// larger question font from the preferences would otherwise lose the
// descenders of every one-line label. Only the height grows; the top stays.
void fitOneLine(QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    if (!label || label->text().isEmpty() || !label->pixmap().isNull())
        return;
    const int line = label->fontMetrics().height();
    if (label->height() < line)
        control->resize(label->width(), line);
}

} // namespace

void ItemPlacement::PlaceItemForm()
{
    QWidget *window = FrameworkSession::activeItemForm();
    FrameworkSession::setCurrentItemForm(window);
    if (!window)
        return;
    recordLayoutRatios(window);
    placeWindow(window, FrameworkSession::mainWindowGeometry());
    applyLayoutRatios(window);
    applyPointerRule(pointerSources());
}

void ItemPlacement::RecordLayoutRatios()
{
    recordLayoutRatios(FrameworkSession::activeItemForm());
}

void ItemPlacement::ApplyLayoutRatios()
{
    applyLayoutRatios(FrameworkSession::activeItemForm());
}

float ItemPlacement::FontScaleFactor()
{
    return FrameworkState::instance().FontScaleFactor;
}

void ItemPlacement::recordLayoutRatios(QWidget *window)
{
    FrameworkState &state = FrameworkState::instance();
    state.ControlRatios.clear();
    if (!window)
        return;
    const QList<QWidget *> controls = ItemControls::controls(window);
    const double width = window->width();
    const double height = window->height();
    state.ControlRatios.reserve(controls.size());
    for (QWidget *control : controls) {
        ControlRatio ratio;
        ratio.control = control;
        if (height > 0) {
            ratio.HeightRatio = float(control->height() / height);
            ratio.TopRatio = float(control->y() / height);
        }
        if (width > 0) {
            ratio.WidthRatio = float(control->width() / width);
            ratio.LeftRatio = float(control->x() / width);
        }
        if (ItemControls::hasFont(control))
            ratio.FontSize = float(control->font().pointSizeF());
        state.ControlRatios.append(ratio);
    }
    state.RecordedFormHeight = Twips::fromPixelsY(height);
}

void ItemPlacement::applyLayoutRatios(QWidget *window)
{
    FrameworkState &state = FrameworkState::instance();
    if (!window)
        return;
    const double width = window->width();
    const double height = window->height();
    const double heightTwips = Twips::fromPixelsY(height);
    const double factor = state.RecordedFormHeight > 0 ? heightTwips / state.RecordedFormHeight : 1.0;
    state.FontScaleFactor = float(factor);
    for (const ControlRatio &ratio : std::as_const(state.ControlRatios)) {
        QWidget *control = ratio.control;
        if (!control || placesItself(control))
            continue;
        control->setGeometry(qRound(width * ratio.LeftRatio), qRound(height * ratio.TopRatio),
                             qRound(width * ratio.WidthRatio), qRound(height * ratio.HeightRatio));
        if (ratio.FontSize > 0) {
            QFont font = control->font();
            font.setPointSizeF(factor * ratio.FontSize);
            control->setFont(font);
        }
        fitOneLine(control);
    }
}

void ItemPlacement::placeWindow(QWidget *window, const MainWindowGeometry &geometry)
{
    if (!window)
        return;
    switch (geometry.WindowState) {
    case 2: {
        // A maximised window refuses size and position. Here it covers the
        // whole screen, panels included, as the session window does, so the
        // participant sees nothing of the desktop. The size is set now as
        // well, because the layout is applied before the window is shown.
        const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen && ItemPresentation::instance().Host(window, screen->geometry(), Qt::WindowFullScreen))
            return;
        if (screen)
            window->setGeometry(screen->geometry());
        window->setWindowState(Qt::WindowFullScreen);
        return;
    }
    case 1:
        window->setWindowState(Qt::WindowMinimized);
        return;
    default:
        break;
    }
    const QRect placed(Twips::toPixelsX(geometry.Left), Twips::toPixelsY(geometry.Top),
                       Twips::toPixelsX(geometry.Width), Twips::toPixelsY(geometry.Height));
    if (ItemPresentation::instance().Host(window, placed, Qt::WindowNoState))
        return;
    window->setWindowState(Qt::WindowNoState);
    window->resize(placed.size());
    window->move(placed.topLeft());
}

void ItemPlacement::applyPointerRule(const QStringList &sources)
{
    for (const QString &source : sources) {
        const QString code = source.toLower();
        qint16 &cursor = FrameworkSession::cursorState();
        if (code == QLatin1String("-mouse") && cursor == 1) {
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
            cursor = -1;
        }
        if (code == QLatin1String("+mouse") && cursor == -1) {
            QGuiApplication::restoreOverrideCursor();
            cursor = 1;
        }
    }
}

QStringList ItemPlacement::pointerSources()
{
    const int item = FrameworkSession::currentItem();
    QStringList sources;
    if (item == 0 || item == 1)
        if (const FileEntry *entry = FrameworkSession::currentFile())
            sources << entry->ComLinePar;
    if (item >= 1)
        if (const ItemRecord *record = FrameworkSession::currentRecord())
            sources << record->ComLinePar;
    return sources;
}

} // namespace runner::items
