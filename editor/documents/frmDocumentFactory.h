#pragma once

#include "editor/shell/DocumentWindowFactory.h"

namespace editor {

// Creates the grid document windows for the main window.
class frmDocumentFactory : public DocumentWindowFactory
{
public:
    DocumentWindow *createDocumentWindow(frmMain &main, EditorContext &context, int documentNumber) override;
};

} // namespace editor
