#include "editor/printing/Print2.h"

#include "docfiles/DocumentTable.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridDelegate.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/frmPrintDlg.h"
#include "editor/printing/frmPrintPreview.h"
#include "editor/printing/frmPrintSetup.h"
#include "editor/printing/frmViewFields.h"
#include "editor/shell/DocumentWindow.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/frmMain.h"
#include "platform/DialogService.h"

#include <QApplication>
#include <QKeyEvent>

#include <functional>

namespace editor {

Print2::Print2() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Print2::~Print2()
{
    delete m_preview.data();
}

frmPrintPreview *Print2::preview() const
{
    return m_preview;
}

frmPrintDlg *Print2::printDialog() const
{
    return m_printDialog;
}

void Print2::setPrintDialog(frmPrintDlg *dialog)
{
    m_printDialog = dialog;
}

namespace {

// The window sees F1 before any of its controls: the key opens the
// printing help page and goes no further.
class HelpKeyFilter : public QObject
{
public:
    HelpKeyFilter(QWidget *window, std::function<void()> help)
        : QObject(window), m_window(window), m_help(std::move(help))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        m_help();
        return true;
    }

private:
    QWidget *m_window;
    std::function<void()> m_help;
};

} // namespace

void Print2::addHelpKey(QWidget *window)
{
    new HelpKeyFilter(window, [this]() { context().ShowHelp(QStringLiteral("ql_printing.htm")); });
}

const QStringList &Print2::ZoomChoices()
{
    static const QStringList choices = {
        QStringLiteral("200%"),       QStringLiteral("150%"),       QStringLiteral("100%"),
        QStringLiteral("75%"),        QStringLiteral("50%"),        QStringLiteral("25%"),
        QStringLiteral("10%"),        QStringLiteral("Page Width"), QStringLiteral("Page Height"),
        QStringLiteral("Whole Page"), QStringLiteral("Two Pages"),  QStringLiteral("Three Pages"),
        QStringLiteral("Four Pages"), QStringLiteral("Six Pages")};
    return choices;
}

frmDocument *Print2::targetWindow() const
{
    const docfiles::DocumentTable &table = docfiles::DocumentTable::instance();
    if (!table.contains(PrintTargetDocument))
        return nullptr;
    return qobject_cast<frmDocument *>(table.record(PrintTargetDocument).Window.data());
}

bool Print2::setTargetFromActive(frmMain &main)
{
    DocumentWindow *window = main.activeDocumentWindow();
    if (!qobject_cast<frmDocument *>(window))
        return false;
    PrintTargetDocument = qint16(window->documentNumber());
    m_owner = &main;
    m_context = &main.context();
    return true;
}

void Print2::mnuFilePrint_Click(frmMain &main)
{
    if (!setTargetFromActive(main))
        return;
    frmPrintDlg dialog(*this, &main);
    dialog.exec();
}

void Print2::mnuFilePageSetup_Click(frmMain &main)
{
    if (!setTargetFromActive(main))
        return;
    frmPrintSetup dialog(*this, &main);
    dialog.exec();
}

void Print2::mnuFilePrintPreview_Click(frmMain &main)
{
    // The text being typed belongs to the grid that is previewed.
    if (auto *window = qobject_cast<frmDocument *>(main.activeDocumentWindow())) {
        if (auto *delegate = qobject_cast<DocumentGridDelegate *>(window->Spread1()->itemDelegate()))
            delegate->commitActiveEditor();
        window->Spread1()->setFocus();
        QApplication::processEvents();
    }
    if (!setTargetFromActive(main))
        return;
    showPreview(&main);
}

void Print2::mnuViewFields_Click(frmMain &main)
{
    if (!setTargetFromActive(main)) {
        platform::MsgBox(QStringLiteral("You must open a file first."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    frmViewFields dialog(*this, &main);
    dialog.exec();
}

frmPrintPreview *Print2::loadPreview(QWidget *parent)
{
    frmDocument *window = targetWindow();
    if (!window)
        return nullptr;
    // A view chosen for another document's preview is of no use to this one.
    if (m_preview && &m_preview->document() != window && !m_preview->isVisible())
        delete m_preview.data();
    if (!m_preview)
        m_preview = new frmPrintPreview(*this, *window, m_owner ? m_owner.data() : parent);
    return m_preview;
}

void Print2::showPreview(QWidget *parent)
{
    if (m_preview && m_preview->isVisible())
        return;
    frmPrintPreview *preview = loadPreview(parent);
    if (!preview)
        return;
    preview->exec();
    // The view it showed goes with it; the next preview starts afresh.
    delete preview;
}

void Print2::SetPreviewZoom(int choice)
{
    if (choice < 0 || choice >= ZoomChoices().size())
        return;
    frmPrintPreview *preview = loadPreview(QApplication::activeModalWidget());
    if (!preview)
        return;
    PreviewView view = preview->view();
    static const int percentages[] = {200, 150, 100, 75, 50, 25, 10};
    if (choice <= 6) {
        view.kind = PreviewView::Percentage;
        view.zoom = percentages[choice];
    } else if (choice == 7) {
        view.kind = PreviewView::PageWidth;
    } else if (choice == 8) {
        view.kind = PreviewView::PageHeight;
    } else if (choice == 9) {
        view.kind = PreviewView::WholePage;
    } else {
        static const int across[] = {2, 3, 2, 3};
        static const int down[] = {1, 1, 2, 2};
        view.kind = PreviewView::SeveralPages;
        view.across = across[choice - 10];
        view.down = down[choice - 10];
    }
    preview->setView(view);
}

} // namespace editor
