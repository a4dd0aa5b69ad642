#include "editor/printing/GridPrintSettings.h"

#include "editor/documents/DocumentGrid.h"

#include <QPalette>

namespace editor {

namespace {

// Kept as a child of the grid, so that the settings go with the window.
class GridPrintState : public QObject
{
public:
    explicit GridPrintState(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("GridPrintSettings")); }
    GridPrintSettings settings;
};

} // namespace

GridPrintSettings &GridPrintSettings::of(DocumentGrid &grid)
{
    auto *state = grid.findChild<GridPrintState *>(QStringLiteral("GridPrintSettings"), Qt::FindDirectChildrenOnly);
    if (!state) {
        state = new GridPrintState(&grid);
        applySelectionColours(grid);
    }
    return state->settings;
}

void GridPrintSettings::applySelectionColours(DocumentGrid &grid)
{
    const GridPrintSettings &settings = of(grid);
    QPalette palette = grid.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(settings.SelectionBackColour));
        palette.setColor(group, QPalette::HighlightedText, QColor(settings.SelectionTextColour));
    }
    grid.setPalette(palette);
}

QSizeF GridPrintSettings::orientedInches(const QPageSize &paper, qint16 orientation)
{
    const QSizeF size = paper.size(QPageSize::Inch);
    const bool landscape = orientation != 1;
    return landscape == (size.width() > size.height()) ? size : size.transposed();
}

QPageLayout GridPrintSettings::pageLayout(const QPageSize &size) const
{
    // The margins are kept by the grid's own page layout (contentRect), so
    // the page is taken whole and any margin, however wide, can be set.
    QPageLayout layout(size, Orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(),
                       QPageLayout::Inch);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QRectF GridPrintSettings::contentRect(const QSizeF &pageInches) const
{
    // What the margins leave, never less than half an inch each way.
    constexpr double Least = LeastContent;
    double left = LeftMargin / 1440.0, top = TopMargin / 1440.0;
    double width = pageInches.width() - left - RightMargin / 1440.0;
    double height = pageInches.height() - top - BottomMargin / 1440.0;
    if (width < Least) {
        width = qMin(Least, pageInches.width());
        left = qBound(0.0, left, pageInches.width() - width);
    }
    if (height < Least) {
        height = qMin(Least, pageInches.height());
        top = qBound(0.0, top, pageInches.height() - height);
    }
    return {left, top, width, height};
}

} // namespace editor
