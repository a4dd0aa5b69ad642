#include "editor/printing/frmPrintDlg.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/GridPrintJob.h"
#include "editor/printing/GridPrintSettings.h"
#include "editor/printing/Print2.h"
#include "editor/printing/frmPrintPreview.h"
#include "editor/printing/frmPrintSetup.h"
#include "editor/shell/EditorContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace editor {

namespace {

// A page box's text as a whole number, rounded halves to even; false when
// the text does not read as a number.
bool pageNumber(const QString &text, qint16 &page)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    page = qint16(qBound(-32768.0, std::nearbyint(value), 32767.0));
    return true;
}

} // namespace

frmPrintDlg::frmPrintDlg(Print2 &printing, QWidget *parent) : QDialog(parent), m_printing(printing)
{
    setObjectName(QStringLiteral("frmPrintDlg"));
    setWindowTitle(QStringLiteral(" Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *frame1 = new QGroupBox(QStringLiteral("Page Range"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *rangeLayout = new QGridLayout(frame1);
    const char *ranges[] = {"All", "Selected Cells", "Current Page", "Pages"};
    auto *rangeGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_range[i] = new QRadioButton(QString::fromLatin1(ranges[i]), frame1);
        m_range[i]->setObjectName(QStringLiteral("Option1_") + QString::number(i));
        rangeGroup->addButton(m_range[i], i);
        rangeLayout->addWidget(m_range[i], i, 0);
    }
    m_range[0]->setChecked(true);
    auto *pagesRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_pages[i] = new QLineEdit(QStringLiteral("1"), frame1);
        m_pages[i]->setObjectName(QStringLiteral("Text1_") + QString::number(i));
        m_pages[i]->setEnabled(false);
        m_pages[i]->setMaximumWidth(50);
        m_pages[i]->installEventFilter(this);
    }
    auto *to = new QLabel(QStringLiteral("to"), frame1);
    to->setObjectName(QStringLiteral("Label1"));
    pagesRow->addWidget(m_pages[0]);
    pagesRow->addWidget(to);
    pagesRow->addWidget(m_pages[1]);
    rangeLayout->addLayout(pagesRow, 3, 1);
    connect(rangeGroup, &QButtonGroup::idClicked, this, &frmPrintDlg::rangeChosen);

    auto *frame2 = new QGroupBox(QStringLiteral("Print Options"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *optionsLayout = new QGridLayout(frame2);
    const char *options[] = {"Column Headers",  "Row Headers", "Grid Lines", "Border",
                             "Data Cells Only", "Color",       "Shadows"};
    for (int i = 0; i < 7; ++i) {
        m_options[i] = new QCheckBox(QString::fromLatin1(options[i]), frame2);
        m_options[i]->setObjectName(QStringLiteral("Check1_") + QString::number(i));
        m_options[i]->setChecked(true);
        optionsLayout->addWidget(m_options[i], i % 4, i / 4);
    }

    auto *frame3 = new QGroupBox(QStringLiteral("Multi-Line Cells"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *multiLayout = new QVBoxLayout(frame3);
    m_expand = new QRadioButton(QStringLiteral("Expand All"), frame3);
    m_expand->setObjectName(QStringLiteral("OptExpand"));
    m_collapse = new QRadioButton(QStringLiteral("Collapse All"), frame3);
    m_collapse->setObjectName(QStringLiteral("OptCollapse"));
    multiLayout->addWidget(m_expand);
    multiLayout->addWidget(m_collapse);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *previewButton = button("Command1", "Preview");
    QPushButton *printButton = button("Command2", "Print");
    QPushButton *cancelButton = button("Command3", "Cancel");
    QPushButton *printerButton = button("Command4", "Printer Setup");
    QPushButton *pageButton = button("Command5", "Page Setup");
    printButton->setDefault(true);
    connect(previewButton, &QPushButton::clicked, this, &frmPrintDlg::preview);
    connect(printButton, &QPushButton::clicked, this, &frmPrintDlg::print);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(printerButton, &QPushButton::clicked, this, &frmPrintDlg::printerSetup);
    connect(pageButton, &QPushButton::clicked, this, [this]() {
        frmPrintSetup setup(m_printing, this);
        setup.exec();
    });

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {previewButton, printButton, cancelButton, printerButton, pageButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(frame1);
    left->addWidget(frame2);
    left->addWidget(frame3);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    m_printing.addHelpKey(this);
    m_printing.setPrintDialog(this);
}

frmPrintDlg::~frmPrintDlg() = default;

bool frmPrintDlg::expandChosen() const
{
    return m_expand->isChecked();
}

bool frmPrintDlg::collapseChosen() const
{
    return m_collapse->isChecked();
}

void frmPrintDlg::rangeChosen(int index)
{
    const bool pages = index == 3;
    m_pages[0]->setEnabled(pages);
    m_pages[1]->setEnabled(pages);
    if (pages)
        m_pages[0]->setFocus();
}

bool frmPrintDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && (watched == m_pages[0] || watched == m_pages[1])) {
        auto *box = static_cast<QLineEdit *>(watched);
        qint16 page = 0;
        if (!pageNumber(box->text(), page))
            box->setText(QStringLiteral("1"));
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrintDlg::adjustRows(frmDocument &window, bool collapse, bool expand)
{
    if (!window.isQuestionnaire())
        return;
    DocumentGrid &grid = *window.Spread1();
    const int standard = window.DefaultRowHeight();
    if (collapse) {
        for (int r = 0; r < window.DataRowCnt(); ++r)
            grid.setRowHeight(r, standard);
    }
    if (expand) {
        for (int r = 0; r < window.DataRowCnt(); ++r) {
            const int needed = grid.rowTextHeight(r);
            if (needed > 1.5 * standard)
                grid.setRowHeight(r, needed);
        }
    }
}

void frmPrintDlg::preview()
{
    frmDocument *window = m_printing.targetWindow();
    if (!window)
        return;
    // The preview shows the grid's print settings as they stand: the
    // options ticked here reach the grid only when it prints.
    adjustRows(*window, collapseChosen(), expandChosen());
    m_printing.showPreview(this);
}

bool frmPrintDlg::PrintSpread()
{
    frmDocument *window = m_printing.targetWindow();
    if (!window)
        return false;
    DocumentGrid &grid = *window->Spread1();
    GridPrintSettings &settings = GridPrintSettings::of(grid);
    settings.SelectionBackColour = GridPrintSettings::NormalSelectionText;
    settings.SelectionTextColour = GridPrintSettings::NormalSelectionBack;
    adjustRows(*window, collapseChosen(), expandChosen());

    settings.ColumnHeaders = m_options[0]->isChecked();
    settings.RowHeaders = m_options[1]->isChecked();
    settings.Border = m_options[3]->isChecked();
    settings.Colour = m_options[5]->isChecked();
    settings.GridLines = m_options[2]->isChecked();
    settings.Shadows = m_options[6]->isChecked();
    settings.DataCellsOnly = m_options[4]->isChecked();
    if (m_range[0]->isChecked()) {
        settings.Range = PrintRange::AllPages;
    } else if (m_range[1]->isChecked()) {
        const DocumentGrid::Block block = grid.selectedBlock();
        settings.Col = block.col;
        settings.Row = block.row;
        settings.Col2 = block.col2;
        settings.Row2 = block.row2;
        settings.Range = PrintRange::CellRange;
    } else if (m_range[2]->isChecked()) {
        settings.Range = PrintRange::CurrentPage;
    } else {
        qint16 first = 1, last = 1;
        pageNumber(m_pages[0]->text(), first);
        pageNumber(m_pages[1]->text(), last);
        settings.FirstPage = first;
        settings.LastPage = last;
        settings.Range = PrintRange::PageRange;
    }
    const bool printed = GridPrintJob::print(*window, m_printing.printer());
    settings.SelectionBackColour = GridPrintSettings::NormalSelectionBack;
    settings.SelectionTextColour = GridPrintSettings::NormalSelectionText;
    GridPrintSettings::applySelectionColours(grid);
    return printed;
}

void frmPrintDlg::print()
{
    PrintSpread();
    if (frmPrintPreview *preview = m_printing.preview(); preview && preview->isVisible())
        preview->reject();
    accept();
}

void frmPrintDlg::printerSetup()
{
    QPrintDialog dialog(&m_printing.printer(), this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.exec();
}

} // namespace editor
