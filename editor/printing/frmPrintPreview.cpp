#include "editor/printing/frmPrintPreview.h"

#include "editor/documents/EditorFont.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/GridPrintJob.h"
#include "editor/printing/Print2.h"
#include "editor/printing/frmPrintDlg.h"
#include "editor/printing/frmPrintSetup.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/EditorSettings.h"
#include "platform/PathHelper.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace editor {

namespace {

constexpr int ColumnCount = 17;
constexpr int ToolbarHeight = 24;
constexpr double SheetGap = 0.25; // inch between the pages of a sheet
const QColor EnabledCaption(0, 0, 0);
const QColor DisabledCaption(128, 128, 128);
constexpr int LockedRole = Qt::UserRole;
constexpr int PictureRole = Qt::UserRole + 1;

struct Button
{
    int column;
    const char *caption;
    const char *picture;
};
const Button Buttons[] = {
    {frmPrintPreview::NextColumn, "Next", "RIGHT"},   {frmPrintPreview::PreviousColumn, "Previous", "LEFT"},
    {frmPrintPreview::ZoomColumn, "Zoom", "ZOOM"},    {frmPrintPreview::PrintColumn, "Print", "PRINT"},
    {frmPrintPreview::SetupColumn, "Setup", "SETUP"}, {frmPrintPreview::CloseColumn, "Close", "CLOSE"}};

bool isButton(int column)
{
    return std::any_of(std::begin(Buttons), std::end(Buttons),
                       [column](const Button &b) { return b.column == column; });
}

// Next shows its picture after its caption, every other button before it.
class ToolbarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() + 1 == frmPrintPreview::NextColumn)
            option->decorationPosition = QStyleOptionViewItem::Right;
        option->displayAlignment = Qt::AlignCenter;
    }
};

QPageSize sheetSize(const QSizeF &page, int across, int down, QPageLayout::Orientation &orientation)
{
    QSizeF sheet(across * page.width() + (across + 1) * SheetGap, down * page.height() + (down + 1) * SheetGap);
    orientation = QPageLayout::Portrait;
    if (sheet.width() > sheet.height()) {
        sheet.transpose();
        orientation = QPageLayout::Landscape;
    }
    return QPageSize(sheet, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

} // namespace

frmPrintPreview::frmPrintPreview(Print2 &printing, frmDocument &document, QWidget *parent)
    : QDialog(parent), m_printing(printing), m_document(document), m_toolbar(new QTableWidget(1, ColumnCount, this)),
      m_previewPrinter(new QPrinter(QPrinter::ScreenResolution))
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral(" Print Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(pictureFile(QStringLiteral("PRINT"), false)));
    setWindowState(Qt::WindowMaximized);
    m_preview = new QPrintPreviewWidget(m_previewPrinter, this);
    m_preview->setObjectName(QStringLiteral("fpSpreadPreview1"));
    m_toolbar->setObjectName(QStringLiteral("fpSpread1"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &frmPrintPreview::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &frmPrintPreview::UpdatePageCount);
    connect(m_toolbar, &QTableWidget::cellClicked, this, &frmPrintPreview::toolbarClicked);
    m_printing.addHelpKey(this);

    SetupToolbar();
    DisableButton(PreviousColumn, QStringLiteral("LEFT"));
    if (printedPages() == 1)
        DisableButton(NextColumn, QStringLiteral("RIGHT"));
    resize(800, 600);
}

frmPrintPreview::~frmPrintPreview()
{
    delete m_preview;
    delete m_previewPrinter;
}

QString frmPrintPreview::pictureFile(const QString &picture, bool disabled)
{
    return platform::PathHelper::programPath(QStringLiteral("\\Graphics\\") + picture +
                                             (disabled ? QStringLiteral("DIS.BMP") : QStringLiteral(".BMP")));
}

void frmPrintPreview::SetupToolbar()
{
    QTableWidget &grid = *m_toolbar;
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFrameShape(QFrame::NoFrame);
    grid.setShowGrid(false);
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setFocusPolicy(Qt::NoFocus);
    grid.setItemDelegate(new ToolbarDelegate(&grid));
    grid.setMouseTracking(true);

    QFont font(EditorSettings::get(QStringLiteral("FontName"), QStringLiteral("Arial")));
    font.setPointSizeF(EditorSettings::getSingle(QStringLiteral("FontSize"), 8));
    font.setBold(EditorSettings::getBool(QStringLiteral("FontBold"), false));
    font.setItalic(EditorSettings::getBool(QStringLiteral("FontItalic"), false));
    grid.setFont(font);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Text, Qt::black);
    grid.setPalette(palette);
    grid.setStyleSheet(QStringLiteral("QToolTip { font-family: \"MS Sans Serif\"; font-size: 8pt; color: black; "
                                      "background-color: rgb(255, 255, 192); }"));

    // Widths in the grid's units: characters of the toolbar's font.
    const int unit = QFontMetrics(font).averageCharWidth();
    grid.setRowHeight(0, ToolbarHeight);
    for (int c = 1; c <= ColumnCount; ++c) {
        auto *item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(LockedRole, !isButton(c));
        grid.setItem(0, c - 1, item);
        int width = 80;
        if (c % 2 == 1)
            width = qMax(2, qRound(0.3 * unit));
        else if (c == CounterColumn)
            width = 15 * unit;
        grid.setColumnWidth(c - 1, width);
    }
    for (const Button &button : Buttons) {
        QTableWidgetItem *item = grid.item(0, button.column - 1);
        item->setText(QString::fromLatin1(button.caption));
        EnableButton(button.column, QString::fromLatin1(button.picture));
    }
    grid.setFixedHeight(ToolbarHeight);
}

void frmPrintPreview::DisableButton(int column, const QString &picture)
{
    QTableWidgetItem *item = m_toolbar->item(0, column - 1);
    if (!item)
        return;
    // The cell changes in one step, never through a half-changed face.
    m_toolbar->setUpdatesEnabled(false);
    item->setData(LockedRole, true);
    item->setForeground(DisabledCaption);
    item->setData(PictureRole, pictureFile(picture, true));
    item->setIcon(QIcon(pictureFile(picture, true)));
    item->setToolTip(QString());
    m_toolbar->setUpdatesEnabled(true);
}

void frmPrintPreview::EnableButton(int column, const QString &picture)
{
    QTableWidgetItem *item = m_toolbar->item(0, column - 1);
    if (!item)
        return;
    m_toolbar->setUpdatesEnabled(false);
    item->setData(LockedRole, false);
    item->setForeground(EnabledCaption);
    item->setData(PictureRole, pictureFile(picture, false));
    item->setIcon(QIcon(pictureFile(picture, false)));
    item->setToolTip(item->text());
    m_toolbar->setUpdatesEnabled(true);
}

void frmPrintPreview::UpdatePageCount()
{
    QTableWidgetItem *counter = m_toolbar->item(0, CounterColumn - 1);
    const QString text = QStringLiteral("Page ") + QString::number(currentPage()) + QStringLiteral(" of ") +
                         QString::number(printedPages());
    counter->setText(text);
    counter->setToolTip(text);
}

int frmPrintPreview::printedPages() const
{
    return GridPrintJob(m_document, m_printing.printer().pageLayout().pageSize()).pageCount();
}

int frmPrintPreview::pagesOnScreen() const
{
    return m_view.kind == PreviewView::SeveralPages ? m_view.across * m_view.down : 1;
}

int frmPrintPreview::currentPage() const
{
    const int shown = qMax(1, m_preview->currentPage());
    return qBound(1, (shown - 1) * pagesOnScreen() + 1, qMax(1, printedPages()));
}

void frmPrintPreview::setCurrentPage(int page)
{
    m_preview->setCurrentPage((page - 1) / pagesOnScreen() + 1);
    UpdatePageCount();
}

void frmPrintPreview::setView(const PreviewView &view)
{
    // A window on screen shows the view when it is next activated, as it
    // is when the page setup that chose it closes.
    m_view = view;
    m_zoomedIn = false;
}

void frmPrintPreview::setVisible(bool visible)
{
    // Each showing binds the preview anew before the control first draws,
    // so that its pages are made once, with this window's view.
    if (visible && !isVisible())
        activate();
    QDialog::setVisible(visible);
    if (visible)
        placeControls();
}

void frmPrintPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeControls();
    if (m_view.kind == PreviewView::PageHeight && !m_zoomedIn)
        applyZoom();
}

void frmPrintPreview::placeControls()
{
    m_toolbar->setGeometry(0, 0, width(), ToolbarHeight);
    m_preview->setGeometry(0, ToolbarHeight, width(), qMax(0, height() - ToolbarHeight));
}

void frmPrintPreview::activate()
{
    const GridPrintJob job(m_document, m_printing.printer().pageLayout().pageSize());
    const QSizeF page = job.pageInches();
    if (m_view.kind == PreviewView::SeveralPages) {
        QPageLayout::Orientation orientation;
        const QPageSize sheet = sheetSize(page, m_view.across, m_view.down, orientation);
        m_previewPrinter->setPageLayout(QPageLayout(sheet, orientation, QMarginsF(), QPageLayout::Inch));
    } else {
        const QPageLayout::Orientation orientation =
            page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        const QSizeF portrait = page.width() > page.height() ? page.transposed() : page;
        m_previewPrinter->setPageLayout(
            QPageLayout(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::ExactMatch), orientation,
                        QMarginsF(), QPageLayout::Inch));
    }
    m_previewPrinter->setFullPage(true);
    m_preview->updatePreview();
    applyZoom();
    UpdatePageCount();
}

void frmPrintPreview::applyZoom()
{
    switch (m_view.kind) {
    case PreviewView::Percentage:
        m_preview->setZoomFactor(m_view.zoom / 100.0);
        break;
    case PreviewView::PageWidth:
        m_preview->fitToWidth();
        break;
    case PreviewView::PageHeight: {
        const QSizeF page = m_previewPrinter->pageLayout().fullRect(QPageLayout::Inch).size();
        const double room = qMax(40, m_preview->height() - 40);
        m_preview->setZoomFactor(room / (page.height() * m_preview->logicalDpiY()));
        break;
    }
    default:
        m_preview->fitInView();
    }
}

void frmPrintPreview::paintPages(QPrinter *printer)
{
    const GridPrintJob job(m_document, m_printing.printer().pageLayout().pageSize());
    QPainter painter(printer);
    const double dpi = printer->resolution();
    const int perSheet = pagesOnScreen();
    const QSizeF page = job.pageInches();
    for (int first = 0; first < job.pageCount(); first += perSheet) {
        if (first > 0)
            printer->newPage();
        for (int slot = 0; slot < perSheet && first + slot < job.pageCount(); ++slot) {
            QPointF origin(0, 0);
            if (perSheet > 1) {
                const int across = slot % m_view.across, down = slot / m_view.across;
                origin = QPointF(SheetGap + across * (page.width() + SheetGap),
                                 SheetGap + down * (page.height() + SheetGap)) *
                         dpi;
                painter.setPen(QPen(Qt::darkGray, 0));
                painter.drawRect(QRectF(origin, page * dpi));
            }
            job.paintPage(painter, first + slot, origin, dpi);
        }
    }
}

void frmPrintPreview::toolbarClicked(int, int cell)
{
    const int column = cell + 1;
    QTableWidgetItem *item = m_toolbar->item(0, cell);
    if (!item || item->data(LockedRole).toBool())
        return;
    const int pages = printedPages();
    const int step = pagesOnScreen();
    switch (column) {
    case NextColumn: {
        const int current = currentPage();
        if (current < pages) {
            // Several pages on screen step by that many, never past the last.
            const int next = qMin(current + step, pages);
            setCurrentPage(next);
            EnableButton(NextColumn, QStringLiteral("RIGHT"));
            EnableButton(PreviousColumn, QStringLiteral("LEFT"));
            if (next + step - 1 >= pages)
                DisableButton(NextColumn, QStringLiteral("RIGHT"));
        }
        break;
    }
    case PreviousColumn: {
        const int current = currentPage();
        if (current > 1) {
            const int previous = qMax(1, current - step);
            setCurrentPage(previous);
            EnableButton(PreviousColumn, QStringLiteral("LEFT"));
            EnableButton(NextColumn, QStringLiteral("RIGHT"));
            if (previous == 1)
                DisableButton(PreviousColumn, QStringLiteral("LEFT"));
        }
        break;
    }
    case ZoomColumn:
        m_zoomedIn = !m_zoomedIn;
        if (m_zoomedIn)
            m_preview->setZoomFactor(m_preview->zoomFactor() * 2);
        else
            applyZoom();
        break;
    case PrintColumn: {
        frmPrintDlg dialog(m_printing, this);
        dialog.exec();
        if (isVisible())
            activate();
        break;
    }
    case SetupColumn: {
        frmPrintSetup dialog(m_printing, this);
        dialog.exec();
        if (isVisible())
            activate();
        break;
    }
    case CloseColumn:
        close();
        break;
    default:
        break;
    }
}

} // namespace editor
