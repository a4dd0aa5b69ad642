#pragma once

namespace editor {

class DocumentWindow;
class EditorContext;
class frmMain;

// Creates the document window of a record of the document table. The main
// window calls it from OpenDocument, adds the window to its multiple-document
// area and shows it; the window loads itself when it is created (a new
// document's window creates its working copy with one default row).
class DocumentWindowFactory
{
public:
    virtual ~DocumentWindowFactory() = default;
    virtual DocumentWindow *createDocumentWindow(frmMain &main, EditorContext &context, int documentNumber) = 0;
};

} // namespace editor
