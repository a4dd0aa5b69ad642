#include "editor/shell/frmMain.h"

#include "docfiles/DocumentTable.h"
#include "editor/shell/DocumentWindow.h"
#include "editor/shell/DocumentWindowFactory.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/EditorSettings.h"
#include "editor/shell/PrintCommands.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/frmAbout2.h"
#include "platform/DialogService.h"
#include "platform/InstanceLink.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QToolBar>

namespace editor {

const QString frmMain::Caption = QStringLiteral(" Sorvanta Experiment Editor");

namespace {

QString tempRootOf(const EditorContext &context)
{
    return QDir(context.editorFolder).filePath(QStringLiteral("temp"));
}

int information(const QString &text)
{
    return platform::MsgBox(text, platform::Msg::OkOnly | platform::Msg::Information);
}

} // namespace

frmMain::frmMain(EditorContext &context, const QString &linkName, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_workingFolder(tempRootOf(context)),
      m_operations(*this, m_workingFolder),
      m_link(new InstanceLink(linkName.isEmpty() ? InstanceLink::defaultServerName() : linkName, this)),
      m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(0x80, 0x80, 0x80));
    m_mdi->viewport()->installEventFilter(this);
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &frmMain::timerTick);
    m_timer.start();

    m_fontChooser = [this](const QFont &initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, this);
        if (!ok)
            return std::nullopt;
        return font;
    };
    connect(m_link, &InstanceLink::pathReceived, this, &frmMain::openCommandLine);
    connect(m_link, &InstanceLink::showRequested, this, [this] {
        if (isMinimized())
            showNormal();
        show();
        raise();
        activateWindow();
    });
}

frmMain::~frmMain() = default;

QAction *frmMain::addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    m_items.insert(name, item);
    return item;
}

void frmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto topMenu = [&](const QString &name, const QString &caption) {
        QMenu *menu = bar->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        m_items.insert(name, menu->menuAction());
        return menu;
    };
    auto separator = [&](QMenu *menu, const QString &name) {
        QAction *line = menu->addSeparator();
        line->setObjectName(name);
        m_items.insert(name, line);
    };
    auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };

    // Captions that are numbers take their text from the string table at load.
    QMenu *file = topMenu(QStringLiteral("mnuFile"), QStringLiteral("1000"));
    connect(addItem(file, QStringLiteral("mnuNewExperiment"), QStringLiteral("1062"), ctrl(Qt::Key_E)),
            &QAction::triggered, this, [this]() { newDocument(docfiles::DocumentKind::Experiment); });
    connect(addItem(file, QStringLiteral("mnuNewQuestionnaire"), QStringLiteral("1063"), ctrl(Qt::Key_Q)),
            &QAction::triggered, this, [this]() { newDocument(docfiles::DocumentKind::Questionnaire); });
    connect(addItem(file, QStringLiteral("mnuFileOpen"), QStringLiteral("1002"), ctrl(Qt::Key_O)), &QAction::triggered,
            this, &frmMain::openExisting);
    QMenu *recent = file->addMenu(QStringLiteral("1065"));
    recent->setObjectName(QStringLiteral("mnuOpenRecent"));
    recent->menuAction()->setObjectName(QStringLiteral("mnuOpenRecent"));
    m_items.insert(QStringLiteral("mnuOpenRecent"), recent->menuAction());
    for (int i = 1; i <= RecentFiles::Size; ++i) {
        QAction *entry = recent->addAction(QString());
        entry->setObjectName(QStringLiteral("mnuRecent") + QString::number(i));
        connect(entry, &QAction::triggered, this, [this, i]() { recentClicked(i); });
        m_recent.append(entry);
    }
    connect(addItem(file, QStringLiteral("mnuLaunchExplorer"), QStringLiteral("&Launch Explorer"), ctrl(Qt::Key_L)),
            &QAction::triggered, this, &frmMain::launchExplorer);
    connect(addItem(file, QStringLiteral("mnuLaunchTachyra"), QStringLiteral("Launch Tachyra"), ctrl(Qt::Key_T)),
            &QAction::triggered, this, &frmMain::launchTachyra);
    separator(file, QStringLiteral("mnuFileBar0"));
    connect(addItem(file, QStringLiteral("mnuFileSave"), QStringLiteral("1004"), ctrl(Qt::Key_S)), &QAction::triggered,
            this, [this]() { saveActive(QStringLiteral("Save")); });
    connect(addItem(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save As")), &QAction::triggered, this,
            [this]() { saveActive(QStringLiteral("SaveAs")); });
    separator(file, QStringLiteral("mnuFileBar1"));
    connect(addItem(file, QStringLiteral("mnuFilePageSetup"), QStringLiteral("1008")), &QAction::triggered, this,
            &frmMain::mnuFilePageSetup_Click);
    connect(addItem(file, QStringLiteral("mnuFilePrintPreview"), QStringLiteral("1009")), &QAction::triggered, this,
            &frmMain::mnuFilePrintPreview_Click);
    connect(addItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("1010"), ctrl(Qt::Key_P)), &QAction::triggered,
            this, &frmMain::mnuFilePrint_Click);
    separator(file, QStringLiteral("mnuFileBar5"));
    connect(addItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("1012")), &QAction::triggered, this,
            &QWidget::close);

    QMenu *edit = topMenu(QStringLiteral("mnuEdit"), QStringLiteral("1013"));
    connect(addItem(edit, QStringLiteral("mnuEditCut"), QStringLiteral("1014"), ctrl(Qt::Key_X)), &QAction::triggered,
            this, &frmMain::mnuEditCut_Click);
    connect(addItem(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("1015"), ctrl(Qt::Key_C)), &QAction::triggered,
            this, &frmMain::mnuEditCopy_Click);
    connect(addItem(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("1016"), ctrl(Qt::Key_V)), &QAction::triggered,
            this, &frmMain::mnuEditPaste_Click);
    connect(addItem(edit, QStringLiteral("mnuFillDown"), QStringLiteral("Fill &Down"), ctrl(Qt::Key_D)),
            &QAction::triggered, this, &frmMain::mnuFillDown_Click);
    connect(addItem(edit, QStringLiteral("mnuFillRight"), QStringLiteral("Fill &Right"), ctrl(Qt::Key_R)),
            &QAction::triggered, this, &frmMain::mnuFillRight_Click);
    connect(addItem(edit, QStringLiteral("mnuSelectAll"), QStringLiteral("Select &All"), ctrl(Qt::Key_A)),
            &QAction::triggered, this, [this]() { editCommand(QStringLiteral("SelectAll")); });
    connect(addItem(edit, QStringLiteral("mnuEditDelete"), QStringLiteral("Delete Row(s)")), &QAction::triggered, this,
            &frmMain::mnuEditDelete_Click);
    separator(edit, QStringLiteral("mBreak1"));
    connect(addItem(edit, QStringLiteral("mnuEditCopyExternal"), QStringLiteral("External Copy "), ctrl(Qt::Key_F1)),
            &QAction::triggered, this, [this]() { editCommand(QStringLiteral("CopyExternal")); });
    connect(addItem(edit, QStringLiteral("mnuEditPasteExternal"), QStringLiteral("External Paste"), ctrl(Qt::Key_F2)),
            &QAction::triggered, this, [this]() { editCommand(QStringLiteral("PasteExternal")); });
    separator(edit, QStringLiteral("mnuEditBar"));
    connect(addItem(edit, QStringLiteral("mnuEditTips"), QStringLiteral("Editing Tips && Tricks")), &QAction::triggered,
            this, [this]() { m_context.ShowHelp(QStringLiteral("ql_tips.htm")); });

    QMenu *options = topMenu(QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    QAction *fullPaths = addItem(options, QStringLiteral("mnuFullPaths"), QStringLiteral("Use Full Path Names"));
    fullPaths->setCheckable(true);
    fullPaths->setChecked(true);
    connect(fullPaths, &QAction::triggered, this, [this]() { setPathOption(true); });
    QAction *relativePaths = addItem(options, QStringLiteral("mnuRelativePaths"), QStringLiteral("Use Relative Paths"));
    relativePaths->setCheckable(true);
    connect(relativePaths, &QAction::triggered, this, [this]() { setPathOption(false); });
    QMenu *wording = options->addMenu(QStringLiteral("QuestionWording Cells"));
    wording->setObjectName(QStringLiteral("mnuQW"));
    wording->menuAction()->setObjectName(QStringLiteral("mnuQW"));
    m_items.insert(QStringLiteral("mnuQW"), wording->menuAction());
    connect(addItem(wording, QStringLiteral("mnuExpand"), QStringLiteral("Expand All")), &QAction::triggered, this,
            &frmMain::mnuExpand_Click);
    connect(addItem(wording, QStringLiteral("mnuCollapse"), QStringLiteral("Collapse All")), &QAction::triggered, this,
            &frmMain::mnuCollapse_Click);
    connect(addItem(options, QStringLiteral("mnuViewFields"), QStringLiteral("C&hoose Columns to View/Print"),
                    ctrl(Qt::Key_H)),
            &QAction::triggered, this, &frmMain::mnuViewFields_Click);
    connect(addItem(options, QStringLiteral("mFont"), QStringLiteral("Editor Font")), &QAction::triggered, this,
            &frmMain::editorFont);

    m_windowMenu = topMenu(QStringLiteral("mnuWindow"), QStringLiteral("1017"));
    connect(addItem(m_windowMenu, QStringLiteral("mnuWindowNewWindow"), QStringLiteral("1018")), &QAction::triggered,
            this, &frmMain::openExisting);
    separator(m_windowMenu, QStringLiteral("mnuWindowBar0"));
    connect(addItem(m_windowMenu, QStringLiteral("mnuWindowCascade"), QStringLiteral("1019")), &QAction::triggered,
            m_mdi, &QMdiArea::cascadeSubWindows);
    connect(addItem(m_windowMenu, QStringLiteral("mnuWindowTileHorizontal"), QStringLiteral("1020")),
            &QAction::triggered, this, [this]() { tileWindows(true); });
    connect(addItem(m_windowMenu, QStringLiteral("mnuWindowTileVertical"), QStringLiteral("1021")), &QAction::triggered,
            this, [this]() { tileWindows(false); });
    connect(addItem(m_windowMenu, QStringLiteral("mnuWindowArrangeIcons"), QStringLiteral("1022")), &QAction::triggered,
            this, &frmMain::arrangeIcons);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);

    QMenu *help = topMenu(QStringLiteral("mnuHelp"), QStringLiteral("1023"));
    connect(addItem(help, QStringLiteral("mnuHelpContents"), QStringLiteral("1024")), &QAction::triggered, this,
            [this]() { m_context.ShowHelp(QStringLiteral("experiment_editor.htm")); });
    connect(addItem(help, QStringLiteral("mnuHelpSearchForHelpOn"), QStringLiteral("1025")), &QAction::triggered, this,
            [this]() { m_context.ShowHelp(QStringLiteral("ql_tips.htm")); });
    separator(help, QStringLiteral("mnuHelpBar0"));
    connect(addItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("1026")), &QAction::triggered, this,
            [this]() { ShowAboutBox(this); });
}

void frmMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("tbToolBar"));
    m_toolbar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    struct Button
    {
        const char *key;
        const char *toolTip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"Open", "Open Existing File", QStyle::SP_DialogOpenButton},
        {"New Experiment", "New Experiment", QStyle::SP_FileIcon},
        {"New Questionnaire", "New Questionnaire", QStyle::SP_FileDialogDetailedView},
        {"Launch Tachyra", "Launch Tachyra", QStyle::SP_MediaPlay},
        {"Save", "1029", QStyle::SP_DialogSaveButton},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"Print", "1030", QStyle::SP_FileDialogContentsView},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"Cut", "1031", QStyle::SP_DialogDiscardButton},
        {"Copy", "1032", QStyle::SP_FileLinkIcon},
        {"Paste", "1033", QStyle::SP_DialogApplyButton},
    };
    for (const Button &button : buttons) {
        if (!button.key) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        QAction *action = m_toolbar->addAction(style()->standardIcon(button.icon), key);
        action->setObjectName(QStringLiteral("tb") + QString(key).remove(QLatin1Char(' ')));
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        connect(action, &QAction::triggered, this, [this, key]() { toolbarClicked(key); });
        m_buttons.append(action);
    }
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(7.8);
    bar->setFont(font);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("sbPanel") + QString::number(i + 1));
        m_panels[i]->setFont(font);
    }
    m_panels[0]->setText(QStringLiteral("Status"));
    bar->addWidget(m_panels[0], 1);
    bar->addPermanentWidget(m_panels[1]);
    bar->addPermanentWidget(m_panels[2]);
}

bool frmMain::Form_Load(const QString &commandLine)
{
    // Two editors started at once: the one that loses the socket is the second.
    bool running = m_link->otherInstanceRunning();
    if (!running && !m_link->listen())
        running = m_link->otherInstanceRunning();
    if (running) {
        if (commandLine.isEmpty()) {
            platform::MsgBox(QStringLiteral("Sorvanta Experiment Editor is Already Running"),
                             platform::Msg::OkOnly | platform::Msg::Information);
            return false;
        }
        // The first instance runs in another folder: hand it a full path.
        QString text = commandLine;
        if (!QDir::isAbsolutePath(text))
            text = QFileInfo(text).absoluteFilePath();
        int errorNumber = 0;
        QString errorText;
        if (m_link->SendCommand(text, &errorNumber, &errorText) != InstanceLink::SendResult::LinkFailed)
            return false;
        platform::MsgBox(QString::number(errorNumber) + errorText +
                             QStringLiteral("Previous instance detected, but the DDE link failed!"),
                         platform::Msg::OkOnly);
    }

    EditorSettings::LoadMainWindowSettings(*this);
    m_click.load();
    if (!commandLine.isEmpty())
        openCommandLine(commandLine);
    return true;
}

void frmMain::openCommandLine(const QString &text)
{
    if (text.isEmpty() || text == InstanceLink::Answer)
        return;
    OpenRequestIsNew = false;
    const qsizetype cut = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    OpenRequestTitle = text.mid(cut + 1);
    OpenRequestPath = text;
    const QString ending = text.right(3).toLower();
    if (ending == QLatin1String("exp"))
        OpenRequestKind = docfiles::DocumentKind::Experiment;
    else if (ending == QLatin1String("que"))
        OpenRequestKind = docfiles::DocumentKind::Questionnaire;
    OpenDocumentFromFields();
}

void frmMain::OpenDocumentFromFields()
{
    m_operations.OpenDocument(OpenRequestKind, OpenRequestIsNew, OpenRequestPath, OpenRequestTitle);
}

void frmMain::newDocument(docfiles::DocumentKind kind)
{
    OpenRequestIsNew = true;
    OpenRequestKind = kind;
    OpenRequestPath.clear();
    OpenRequestTitle.clear();
    OpenDocumentFromFields();
}

void frmMain::openExisting()
{
    OpenRequestIsNew = false;
    OpenRequestKind = docfiles::DocumentKind::ByExtension;
    OpenRequestPath.clear();
    OpenRequestTitle.clear();
    OpenDocumentFromFields();
}

DocumentWindow *frmMain::activeDocumentWindow() const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    if (!sub) {
        // Without a focused window (headless or while a dialog is up) the
        // top-most document window is the active one.
        const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::StackingOrder);
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            if (!(*it)->isHidden()) {
                sub = *it;
                break;
            }
        }
    }
    return sub ? qobject_cast<DocumentWindow *>(sub->widget()) : nullptr;
}

QList<DocumentWindow *> frmMain::documentWindows() const
{
    QList<DocumentWindow *> windows;
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (auto *window = qobject_cast<DocumentWindow *>(sub->widget()); window && !sub->isHidden())
            windows.append(window);
    }
    return windows;
}

void frmMain::saveActive(const QString &button)
{
    if (DocumentWindow *window = activeDocumentWindow())
        window->Bar1_ButtonDown(button, QStringLiteral("1"));
}

void frmMain::editCommand(const QString &command)
{
    if (DocumentWindow *window = activeDocumentWindow())
        window->editCommand(command);
}

void frmMain::mnuFilePrint_Click()
{
    if (m_context.printing)
        m_context.printing->mnuFilePrint_Click(*this);
}

void frmMain::mnuFilePageSetup_Click()
{
    if (m_context.printing)
        m_context.printing->mnuFilePageSetup_Click(*this);
}

void frmMain::mnuFilePrintPreview_Click()
{
    if (m_context.printing)
        m_context.printing->mnuFilePrintPreview_Click(*this);
}

void frmMain::mnuViewFields_Click()
{
    if (m_context.printing)
        m_context.printing->mnuViewFields_Click(*this);
}

void frmMain::launchTachyra()
{
    const QString path = platform::SettingsStore::GetSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"),
                                                             QStringLiteral("Path"));
    if (path.isEmpty()) {
        information(QStringLiteral("The path to Tachyra is not available.  Install Tachyra and run the main program "
                                   "to make this path available to the Sorvanta Editor."));
        return;
    }
    platform::ProcessLauncher::instance().start(path, {});
}

void frmMain::launchExplorer()
{
    // The desktop's file manager in place of the Windows Explorer.
    platform::ProcessLauncher::instance().openWithDesktop(QDir::homePath());
}

void frmMain::editorFont()
{
    QFont initial(EditorSettings::get(QStringLiteral("FontName"), QStringLiteral("Verdana")));
    initial.setPointSizeF(EditorSettings::getSingle(QStringLiteral("FontSize"), 8));
    initial.setBold(EditorSettings::getBool(QStringLiteral("FontBold"), false));
    initial.setItalic(EditorSettings::getBool(QStringLiteral("FontItalic"), false));
    const std::optional<QFont> chosen = m_fontChooser ? m_fontChooser(initial) : std::nullopt;
    if (!chosen)
        return;
    auto truth = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
    EditorSettings::save(QStringLiteral("FontName"), chosen->family());
    EditorSettings::save(QStringLiteral("FontSize"), QString::number(float(chosen->pointSizeF())));
    EditorSettings::save(QStringLiteral("FontBold"), truth(chosen->bold()));
    EditorSettings::save(QStringLiteral("FontItalic"), truth(chosen->italic()));
    information(QStringLiteral("Your new font setting will take place the next time you open a file"));
}

void frmMain::setPathOption(bool fullPaths)
{
    menuItem(QStringLiteral("mnuFullPaths"))->setChecked(fullPaths);
    menuItem(QStringLiteral("mnuRelativePaths"))->setChecked(!fullPaths);
}

bool frmMain::useFullPaths() const
{
    return menuItem(QStringLiteral("mnuFullPaths"))->isChecked();
}

bool frmMain::useRelativePaths() const
{
    return menuItem(QStringLiteral("mnuRelativePaths"))->isChecked();
}

const QList<docfiles::FileCategoryRecord> &frmMain::fileCategories() const
{
    return m_context.catalogue.fileCategories();
}

void frmMain::LoadRecentFilesMenu()
{
    const QStringList entries = RecentFiles::read();
    for (int i = 0; i < RecentFiles::Size; ++i) {
        if (!entries.at(i).isEmpty())
            m_recent.at(i)->setText(entries.at(i));
    }
}

void frmMain::recentClicked(int index)
{
    OpenRequestIsNew = false;
    OpenRequestKind = docfiles::DocumentKind::ByExtension;
    QString title;
    QString path;
    if (!RecentFiles::split(m_recent.at(index - 1)->text(), title, path))
        return;
    OpenRequestTitle = title;
    OpenRequestPath = path;
    if (docfiles::DocumentOperations::DocumentFileExists(path))
        OpenDocumentFromFields();
    else
        information(QStringLiteral("Sorry, but ") + title + QStringLiteral(" no longer exists in that folder"));
}

void frmMain::toolbarClicked(const QString &key)
{
    if (key == QLatin1String("Open"))
        openExisting();
    else if (key == QLatin1String("New Experiment"))
        newDocument(docfiles::DocumentKind::Experiment);
    else if (key == QLatin1String("New Questionnaire"))
        newDocument(docfiles::DocumentKind::Questionnaire);
    else if (key == QLatin1String("Launch Tachyra"))
        launchTachyra();
    else if (key == QLatin1String("Save"))
        saveActive(QStringLiteral("Save"));
    else if (key == QLatin1String("Print"))
        mnuFilePrint_Click();
    else if (key == QLatin1String("Cut"))
        mnuEditCut_Click();
    else if (key == QLatin1String("Copy"))
        mnuEditCopy_Click();
    else if (key == QLatin1String("Paste"))
        mnuEditPaste_Click();
}

void frmMain::fillWindowMenu()
{
    for (QAction *action : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        if (sub->isHidden())
            continue;
        QAction *entry = m_windowMenu->addAction(QStringLiteral("&") + QString::number(++number) + QLatin1Char(' ') +
                                                 sub->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(sub == m_mdi->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub]() { m_mdi->setActiveSubWindow(sub); });
        m_windowListActions.append(entry);
    }
}

void frmMain::tileWindows(bool horizontal)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->isHidden() && !sub->isMinimized())
            windows.append(sub);
    }
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        windows.at(i)->showNormal();
        if (horizontal) // bands one above the other
            windows.at(i)->setGeometry(0, area.height() * i / count, area.width(), area.height() / count);
        else // columns side by side
            windows.at(i)->setGeometry(area.width() * i / count, 0, area.width() / count, area.height());
    }
}

void frmMain::arrangeIcons()
{
    const QRect area = m_mdi->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (sub->isHidden() || !sub->isMinimized())
            continue;
        sub->move(left, area.height() - sub->height());
        left += sub->width();
    }
}

void frmMain::timerTick()
{
    QString caption = QStringLiteral("Status");
    if (DocumentWindow *window = activeDocumentWindow()) {
        const docfiles::DocumentTable &table = docfiles::DocumentTable::instance();
        if (table.contains(window->documentNumber()))
            caption = table.record(window->documentNumber()).Caption;
    }
    m_panels[0]->setText(caption);
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[1]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    m_panels[2]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

QString frmMain::statusText() const
{
    return m_panels[0]->text();
}

void frmMain::setStatusText(const QString &text)
{
    m_panels[0]->setText(text);
}

void frmMain::setStatusTimerEnabled(bool enabled)
{
    if (enabled && !m_timer.isActive())
        m_timer.start();
    else if (!enabled)
        m_timer.stop();
}

void frmMain::createDocumentWindow(int documentNumber)
{
    if (!m_context.windowFactory)
        return;
    DocumentWindow *window = m_context.windowFactory->createDocumentWindow(*this, m_context, documentNumber);
    if (!window)
        return;
    docfiles::DocumentTable &table = docfiles::DocumentTable::instance();
    table.record(documentNumber).Window = window;
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(table.record(documentNumber).Caption);
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    m_mdi->setActiveSubWindow(sub);
}

void frmMain::setDocumentWindowCaption(int documentNumber, const QString &caption)
{
    for (DocumentWindow *window : documentWindows()) {
        if (window->documentNumber() == documentNumber)
            window->setWindowTitle(caption);
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the empty background closes the editor as File, Exit does.
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Every document window answers its own close question first; one that
    // refuses keeps the editor open with the temporary files untouched.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->isHidden() && !sub->close()) {
            event->ignore();
            return;
        }
    }
    EditorSettings::SaveMainWindowSettings(*this);
    m_timer.stop();
    setStatusText(QStringLiteral("Deleting Temporary Files..."));
    m_workingFolder.removeAll();
    event->accept();
}

} // namespace editor
