#include "editor/printing/frmPrintSetup.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/GridPrintSettings.h"
#include "editor/printing/Print2.h"
#include "editor/printing/frmPrintDlg.h"
#include "editor/printing/frmViewFields.h"
#include "editor/shell/EditorContext.h"
#include "platform/DialogService.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace editor {

namespace {

// A margin box as inches: the mask's digit, point and two digits.
bool marginInches(const QString &text, double &inches)
{
    bool ok = false;
    inches = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(inches) && inches >= 0;
}

} // namespace

frmPrintSetup::frmPrintSetup(Print2 &printing, QWidget *parent) : QDialog(parent), m_printing(printing)
{
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(QStringLiteral(" Setup"));

    auto *frame1 = new QGroupBox(QStringLiteral("Page Orientation"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *orientationLayout = new QVBoxLayout(frame1);
    m_portrait = new QRadioButton(QStringLiteral("Portrait"), frame1);
    m_portrait->setObjectName(QStringLiteral("porientation_0"));
    m_landscape = new QRadioButton(QStringLiteral("Landscape"), frame1);
    m_landscape->setObjectName(QStringLiteral("porientation_1"));
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    auto *frame2 = new QGroupBox(QStringLiteral("Page Margins (inch)"), this);
    frame2->setObjectName(QStringLiteral("Frame2_1"));
    auto *marginLayout = new QGridLayout(frame2);
    const char *labels[] = {"Left:", "Right:", "Top:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromLatin1(labels[i]), frame2);
        label->setObjectName(QStringLiteral("Label2_") + QString::number(i));
        m_margins[i] = new QLineEdit(frame2);
        m_margins[i]->setObjectName(QStringLiteral("pagemargin_") + QString::number(i));
        m_margins[i]->setInputMask(QStringLiteral("9.99;_"));
        m_margins[i]->setMaximumWidth(60);
        // Left and Right in the left column, Top and Bottom in the right.
        marginLayout->addWidget(label, i % 2, (i / 2) * 2);
        marginLayout->addWidget(m_margins[i], i % 2, (i / 2) * 2 + 1);
    }

    auto *frame0 = new QGroupBox(QStringLiteral("Preview Zoom"), this);
    frame0->setObjectName(QStringLiteral("Frame2_0"));
    auto *zoomLayout = new QHBoxLayout(frame0);
    auto *zoomLabel = new QLabel(QStringLiteral("Zoom:"), frame0);
    zoomLabel->setObjectName(QStringLiteral("Label1"));
    m_zoom = new QComboBox(frame0);
    m_zoom->setObjectName(QStringLiteral("Combo1"));
    zoomLayout->addWidget(zoomLabel);
    zoomLayout->addWidget(m_zoom, 1);

    auto *frame3 = new QGroupBox(QStringLiteral("Column Display"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *columnsLayout = new QVBoxLayout(frame3);
    auto *columns = new QPushButton(QStringLiteral("Select Columns to View/Print"), frame3);
    columns->setObjectName(QStringLiteral("Command1"));
    columns->setAutoDefault(false);
    columnsLayout->addWidget(columns);

    QPushButton *buttons[3];
    const char *captions[] = {"OK", "Cancel", "Preview"};
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        buttons[i]->setObjectName(QStringLiteral("Command2_") + QString::number(i));
        buttons[i]->setAutoDefault(false);
        buttonRow->addWidget(buttons[i]);
    }
    buttons[0]->setDefault(true);
    connect(buttons[0], &QPushButton::clicked, this, &frmPrintSetup::ok);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons[2], &QPushButton::clicked, this, &frmPrintSetup::preview);
    connect(columns, &QPushButton::clicked, this, [this]() {
        frmViewFields chooser(m_printing, this);
        chooser.exec();
    });

    auto *grid = new QGridLayout(this);
    grid->addWidget(frame1, 0, 0);
    grid->addWidget(frame2, 0, 1);
    grid->addWidget(frame0, 1, 0);
    grid->addWidget(frame3, 1, 1);
    grid->addLayout(buttonRow, 2, 0, 1, 2);

    m_printing.addHelpKey(this);

    // The load.
    if (frmDocument *window = m_printing.targetWindow()) {
        const GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
        const qint32 twips[] = {settings.LeftMargin, settings.RightMargin, settings.TopMargin, settings.BottomMargin};
        for (int i = 0; i < 4; ++i)
            m_margins[i]->setText(QString::number(twips[i] / 1440.0, 'f', 2));
        (settings.Orientation == 2 ? m_landscape : m_portrait)->setChecked(true);
    }
    m_zoom->addItems(Print2::ZoomChoices());
    m_zoom->setCurrentIndex(m_printing.context().PreviewZoomChoice);
}

void frmPrintSetup::keyPressEvent(QKeyEvent *event)
{
    // Preview is the dialog's cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        findChild<QPushButton *>(QStringLiteral("Command2_2"))->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrintSetup::ok()
{
    frmDocument *window = m_printing.targetWindow();
    // Every box is read before any value is taken: a box that is no
    // number leaves the settings as they were.
    double inches[4];
    for (int i = 0; i < 4; ++i) {
        if (!marginInches(m_margins[i]->text(), inches[i])) {
            platform::MsgBox(QStringLiteral("Please enter every page margin in inches, for example 0.75."),
                             platform::Msg::OkOnly | platform::Msg::Exclamation);
            m_margins[i]->setFocus();
            return;
        }
    }
    // Margins that leave (almost) nothing of the paper would print the grid
    // in slivers over hundreds of pages.
    const QSizeF page = GridPrintSettings::orientedInches(m_printing.printer().pageLayout().pageSize(),
                                                          m_portrait->isChecked() ? 1 : 2);
    const double least = GridPrintSettings::LeastContent;
    const bool noWidth = page.width() - inches[0] - inches[1] < least;
    if (noWidth || page.height() - inches[2] - inches[3] < least) {
        platform::MsgBox(QStringLiteral("The page margins leave no room to print on: on this page, %1 inches wide "
                                        "and %2 inches high, the left and right margins together may be at most "
                                        "%3 inches and the top and bottom margins together at most %4 inches.")
                             .arg(page.width(), 0, 'f', 2)
                             .arg(page.height(), 0, 'f', 2)
                             .arg(std::floor((page.width() - least) * 100) / 100, 0, 'f', 2)
                             .arg(std::floor((page.height() - least) * 100) / 100, 0, 'f', 2),
                         platform::Msg::OkOnly | platform::Msg::Exclamation);
        m_margins[noWidth ? 0 : 2]->setFocus();
        return;
    }
    m_printing.SetPreviewZoom(m_zoom->currentIndex());
    if (window) {
        GridPrintSettings &settings = GridPrintSettings::of(*window->Spread1());
        settings.TopMargin = qint32(std::lround(inches[2] * 1440));
        settings.BottomMargin = qint32(std::lround(inches[3] * 1440));
        settings.LeftMargin = qint32(std::lround(inches[0] * 1440));
        settings.RightMargin = qint32(std::lround(inches[1] * 1440));
        settings.Orientation = m_portrait->isChecked() ? 1 : 2;
    }
    if (m_zoom->currentIndex() >= 0)
        m_printing.context().PreviewZoomChoice = qint16(m_zoom->currentIndex());
    accept();
}

void frmPrintSetup::preview()
{
    frmDocument *window = m_printing.targetWindow();
    if (!window)
        return;
    // Without an open print dialog neither multi-line choice counts, and
    // the rows that need it are expanded.
    const frmPrintDlg *dialog = m_printing.printDialog();
    const bool collapse = dialog && dialog->collapseChosen();
    frmPrintDlg::adjustRows(*window, collapse, !collapse);
    m_printing.showPreview(this);
}

} // namespace editor
