#pragma once

#include "editor/shell/DocumentWindow.h"
#include "editor/shell/DocumentWindowFactory.h"

class QLabel;

namespace editor {

class frmMain;
class EditorContext;

// A plain document window that stands in until the grid window exists: it
// creates a new document's working copy, shows the document's caption and
// row count, saves through the command-bar names and asks before closing a
// modified document, and enters the closed file in the recent list.
class StandInDocumentWindow : public DocumentWindow
{
    Q_OBJECT
public:
    StandInDocumentWindow(frmMain &main, EditorContext &context, int documentNumber);

    void Bar1_ButtonDown(const QString &buttonName, const QString &index) override;
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmMain &m_main;
    QLabel *m_summary;
};

class StandInDocumentWindowFactory : public DocumentWindowFactory
{
public:
    DocumentWindow *createDocumentWindow(frmMain &main, EditorContext &context, int documentNumber) override;
};

} // namespace editor
