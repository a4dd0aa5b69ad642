#include "editor/documents/frmDocumentFactory.h"

#include "editor/documents/frmDocument.h"

namespace editor {

DocumentWindow *frmDocumentFactory::createDocumentWindow(frmMain &main, EditorContext &context, int documentNumber)
{
    return new frmDocument(main, context, documentNumber);
}

} // namespace editor
