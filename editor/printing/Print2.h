#pragma once

#include "editor/shell/PrintCommands.h"

#include <QPointer>
#include <QPrinter>
#include <QStringList>

#include <memory>

class QWidget;

namespace editor {

class EditorContext;
class frmDocument;
class frmPrintDlg;
class frmPrintPreview;
struct PreviewView;

// The editor's printing: the document that the print dialogs work on, the
// printer they print to, the zoom choices of the preview and the main
// window's four print-related commands.
class Print2 : public PrintCommands
{
public:
    Print2();
    ~Print2() override;

    // The number of the document whose grid is printed, previewed, set up
    // or column-chosen; 0 until the first print-related command.
    qint16 PrintTargetDocument = 0;
    // Its document window; nullptr when it is gone.
    frmDocument *targetWindow() const;

    // The editor's values, of the main window that gave the last command.
    EditorContext &context() const { return *m_context; }
    // The printer that Printer Setup chose (the system's default at first).
    QPrinter &printer() { return *m_printer; }

    // F1 anywhere in a printing window opens the printing help page, before
    // any control sees the key.
    void addHelpKey(QWidget *window);

    // The zoom list of the page setup, index 0 to 13.
    static const QStringList &ZoomChoices();
    // Sets the preview window's view for a zoom choice; any other value
    // changes nothing. Without an open preview the window is loaded hidden
    // and its next showing uses the view.
    void SetPreviewZoom(int choice);

    // Shows the preview of the target modally over `parent`; does nothing
    // while the preview is already on screen.
    void showPreview(QWidget *parent);
    // The preview window: open, loaded hidden, or none.
    frmPrintPreview *preview() const;
    // The print dialog while it is open.
    frmPrintDlg *printDialog() const;
    void setPrintDialog(frmPrintDlg *dialog);

    // PrintCommands
    void mnuFilePrint_Click(frmMain &main) override;
    void mnuFilePageSetup_Click(frmMain &main) override;
    void mnuFilePrintPreview_Click(frmMain &main) override;
    void mnuViewFields_Click(frmMain &main) override;

    // Makes the main window's active document window the target; false
    // when no document window is open.
    bool setTargetFromActive(frmMain &main);

private:
    frmPrintPreview *loadPreview(QWidget *parent);

    EditorContext *m_context = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<frmPrintPreview> m_preview;
    QPointer<frmPrintDlg> m_printDialog;
    QPointer<QWidget> m_owner; // the main window of the last command
};

} // namespace editor
