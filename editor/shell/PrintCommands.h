#pragma once

namespace editor {

class frmMain;

// The main window's print-related commands. The printing windows live in a
// library above the document windows, so the main window reaches them
// through this interface, which the editor's program hands in.
class PrintCommands
{
public:
    virtual ~PrintCommands() = default;
    virtual void mnuFilePrint_Click(frmMain &main) = 0;
    virtual void mnuFilePageSetup_Click(frmMain &main) = 0;
    virtual void mnuFilePrintPreview_Click(frmMain &main) = 0;
    virtual void mnuViewFields_Click(frmMain &main) = 0;
};

} // namespace editor
