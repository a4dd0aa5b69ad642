#pragma once

#include <QString>
#include <QWidget>

namespace editor {

// What the main window needs of a document window (frmDocument): its
// document number (the window's tag), the command-bar handler that Save and
// Save As press, and the Edit menu's commands. The main window shows each
// document window as a child of its multiple-document area; closing it runs
// the window's own close question (closeEvent), which may refuse.
class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentWindow(int documentNumber, QWidget *parent = nullptr)
        : QWidget(parent), m_documentNumber(documentNumber)
    {
    }

    // The window's Tag: the number of its record in the document table.
    int documentNumber() const { return m_documentNumber; }

    // The command bar: button names "Info", "Details", "Sort", "Renum",
    // "Print", "Help", "Save", "SaveAs", "Ok"; index text "1".
    virtual void Bar1_ButtonDown(const QString &buttonName, const QString &index) = 0;

    // The Edit menu's commands, run on the active document window:
    // "Cut", "Copy", "Paste", "FillDown", "FillRight", "SelectAll", "Delete",
    // "CopyExternal", "PasteExternal", "Expand", "Collapse".
    virtual void editCommand(const QString &command) { Q_UNUSED(command); }

private:
    int m_documentNumber;
};

} // namespace editor
