#pragma once

#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentKind.h"
#include "docfiles/DocumentOperations.h"
#include "docfiles/WorkingFolder.h"
#include "editor/shell/ClickSound.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace platform {
class InstanceLink;
}

namespace editor {

class DocumentWindow;
class EditorContext;
using platform::InstanceLink;

// The editor's main window: a multiple-document frame with the menus,
// toolbar and status bar, the single-instance link and the document store's
// services.
class frmMain : public QMainWindow, public docfiles::DocumentHost
{
    Q_OBJECT
public:
    static const QString Caption; // " Sorvanta Experiment Editor"

    // linkName: the single-instance socket (tests give their own).
    explicit frmMain(EditorContext &context, const QString &linkName = {}, QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's load: single-instance test, settings, click sound, then
    // the command-line document. False when this instance is to end at once.
    bool Form_Load(const QString &commandLine);

    // The open request that every way of opening or creating fills.
    bool OpenRequestIsNew = false;
    docfiles::DocumentKind OpenRequestKind = docfiles::DocumentKind::ByExtension;
    QString OpenRequestPath;
    QString OpenRequestTitle;
    void OpenDocumentFromFields();
    // Fills the request from a command line or a handed-over text and opens it.
    void openCommandLine(const QString &text);

    docfiles::DocumentOperations &operations() { return m_operations; }
    docfiles::WorkingFolder &workingFolder() { return m_workingFolder; }
    EditorContext &context() { return m_context; }
    InstanceLink &link() { return *m_link; }

    // The active document window; nullptr when none.
    DocumentWindow *activeDocumentWindow() const;
    QList<DocumentWindow *> documentWindows() const;
    QMdiArea *mdiArea() const { return m_mdi; }

    QAction *menuItem(const QString &name) const { return m_items.value(name); }
    QList<QAction *> menuItems() const { return m_items.values(); }
    QList<QAction *> toolbarButtons() const { return m_buttons; }
    QAction *mnuRecent(int index) const { return m_recent.value(index - 1); }
    QString statusText() const;
    void setCommonDialogFolder(const QString &folder) { m_dialogFolder = folder; }
    QTimer &Timer1() { return m_timer; }

    void LoadRecentFilesMenu();
    void PlayClickSound(const QString &name) { m_click.PlayClickSound(name); }
    ClickSound &clickSound() { return m_click; }

    // The font dialog; tests replace it. Returns nothing when cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont &initial)>;
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    // DocumentHost
    void setStatusText(const QString &text) override;
    void setStatusTimerEnabled(bool enabled) override;
    QString dialogFolder() const override { return m_dialogFolder; }
    void setDialogFolder(const QString &folder) override { m_dialogFolder = folder; }
    bool useFullPaths() const override;
    bool useRelativePaths() const override;
    const QList<docfiles::FileCategoryRecord> &fileCategories() const override;
    void createDocumentWindow(int documentNumber) override;
    void setDocumentWindowCaption(int documentNumber, const QString &caption) override;

public slots:
    void mnuFilePrint_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrintPreview_Click();
    void mnuViewFields_Click();
    void mnuEditDelete_Click() { editCommand(QStringLiteral("Delete")); }
    void mnuExpand_Click() { editCommand(QStringLiteral("Expand")); }
    void mnuCollapse_Click() { editCommand(QStringLiteral("Collapse")); }
    void mnuFillDown_Click() { editCommand(QStringLiteral("FillDown")); }
    void mnuFillRight_Click() { editCommand(QStringLiteral("FillRight")); }
    void mnuEditCut_Click() { editCommand(QStringLiteral("Cut")); }
    void mnuEditCopy_Click() { editCommand(QStringLiteral("Copy")); }
    void mnuEditPaste_Click() { editCommand(QStringLiteral("Paste")); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {});
    void editCommand(const QString &command);
    void timerTick();
    void newDocument(docfiles::DocumentKind kind);
    void openExisting();
    void saveActive(const QString &button);
    void launchTachyra();
    void launchExplorer();
    void editorFont();
    void setPathOption(bool fullPaths);
    void recentClicked(int index);
    void toolbarClicked(const QString &key);
    void fillWindowMenu();
    void tileWindows(bool horizontal);
    void arrangeIcons();

    EditorContext &m_context;
    docfiles::WorkingFolder m_workingFolder;
    docfiles::DocumentOperations m_operations;
    InstanceLink *m_link;
    ClickSound m_click;
    QMdiArea *m_mdi;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_panels[3] = {};
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QHash<QString, QAction *> m_items;
    QList<QAction *> m_buttons;
    QList<QAction *> m_recent;
    QTimer m_timer;
    QString m_dialogFolder;
    FontChooser m_fontChooser;
};

} // namespace editor
