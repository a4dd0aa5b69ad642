#pragma once

#include "docfiles/DocumentRecord.h"
#include "editor/shell/DocumentWindow.h"

#include <QString>

class QToolButton;
class QWidget;

namespace editor {

class DocumentGrid;
class DocumentGridDelegate;
class DocumentGridModel;
class EditorContext;
class frmMain;

// The window of one open document: its working copy's rows in the grid
// Spread1, the command bar Bar1 to the right, default filling, the close
// question and the Edit menu's grid commands.
class frmDocument : public DocumentWindow
{
    Q_OBJECT
public:
    frmDocument(frmMain &main, EditorContext &context, int documentNumber);
    ~frmDocument() override;

    // Grid layouts of the two document kinds; the load runs one of them.
    void OpenFormatEXP();
    void OpenFormatQUE();
    void Bar1_ButtonDown(const QString &buttonName, const QString &index) override;
    void FormatForm1();
    void FormatForm2();
    // Mode 1 fills the grid's current row, mode 2 every data row.
    void FillInValues(int mode);
    void editCommand(const QString &command) override;

    // The grid as the detail editors and commands address it.
    QString GetText(int column, int row) const;
    bool SetText(int column, int row, const QString &text);
    int DataRowCnt() const;
    int MaxCols() const;
    // Writes the marked rows to the working copy; failures are reported.
    bool writeBackMarkedRows();

    DocumentGrid *Spread1() const { return m_grid; }
    DocumentGridModel &gridModel() const { return *m_model; }
    docfiles::DocumentRecord &record() const;
    EditorContext &context() const { return m_context; }
    frmMain &mainWindow() const { return m_main; }
    bool isQuestionnaire() const;
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    // Automatic write-back when the cursor leaves a row.
    bool DAutoSave = true;

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void formLoad();
    void bindGrid(const QList<int> &widths, int gridWidth);
    void CommitAllRows();
    void fillRows(int first, int last);
    void sortRows();
    void renumber();
    void showDetails();
    void showInfo();
    void markModified();
    QString browse(QString category);

    // Grid events.
    void cellDoubleClicked(int column, int row);
    void cellLeft(int column, int row, int newColumn, int newRow);
    void cellEdited(int column, int row);
    void copyTwinCell(int column, int row);
    bool gridKey(QKeyEvent *event);
    void textDropped(int column, int row, const QString &text);

    // Edit menu.
    void mnuEditCopy();
    void mnuEditCut();
    void mnuEditPaste();
    void mnuFillDown();
    void mnuFillRight();
    void mnuSelectAll();
    void mnuEditDelete();
    void mnuEditCopyExternal();
    void mnuEditPasteExternal();
    void mnuExpand();
    void mnuCollapse();
    void columnRange(int &first, int &last, bool *wholeRows = nullptr) const;
    void rowRange(int &first, int &last, bool *wholeColumns = nullptr) const;

    frmMain &m_main;
    EditorContext &m_context;
    DocumentGridModel *m_model;
    DocumentGridDelegate *m_delegate;
    DocumentGrid *m_grid;
    QWidget *m_bar;
    int m_defaultRowHeight = 0;
    QSize m_layoutSize;
    bool m_loading = true;
};

} // namespace editor
