// The main window driven headless: its menus, toolbar and status bar, the
// recent-files list, the settings it keeps, and closing that asks every
// document first and then empties the editor's own temporary folder.

#include "platform/testing/ScriptedDialogService.h"
#include "support/EditorTestEnvironment.h"

#include "docfiles/DocumentTable.h"
#include "editor/shell/DocumentWindow.h"
#include "editor/shell/EditorSettings.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/frmAbout2.h"
#include "editor/shell/frmMain.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

using editor::frmMain;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    static docfiles::DocumentRecord &recordOf(editor::DocumentWindow *window)
    {
        return docfiles::DocumentTable::instance().record(window->documentNumber());
    }

private slots:
    void menuItems_data();
    void menuItems();
    void toolbarButtons();
    void statusShowsActiveCaption();
    void saveWithoutDocumentDoesNothing();
    void saveButtonsPressTheDocumentsCommandBar();
    void doubleClickOnBackgroundCloses();
    void commandLineOpensBeforeShow_data();
    void commandLineOpensBeforeShow();
    void recentMenu();
    void recentListShiftsOnClose();
    void closeAsksEachDocumentAndEmptiesTemp();
    void closeCancelledKeepsEditorAndTemp();
    void placementDefaultsAndClamp();
    void minimizedCloseStoresNothing();
    void pathOptionsAreExclusive();
    void fontDialog();
    void launchTachyra();
    void helpMenus();
    void aboutBox();
};

void TestMainWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    const char *rows[][3] = {
        {"mnuFile", "&File", ""},
        {"mnuNewExperiment", "New &Experiment ", "Ctrl+E"},
        {"mnuNewQuestionnaire", "New &Questionnaire", "Ctrl+Q"},
        {"mnuFileOpen", "&Open...", "Ctrl+O"},
        {"mnuOpenRecent", "Open Recent", ""},
        {"mnuLaunchExplorer", "&Launch Explorer", "Ctrl+L"},
        {"mnuLaunchTachyra", "Launch Tachyra", "Ctrl+T"},
        {"mnuFileSave", "&Save", "Ctrl+S"},
        {"mnuFileSaveAs", "Save As", ""},
        {"mnuFilePageSetup", "Page Set&up...", ""},
        {"mnuFilePrintPreview", "Print Pre&view", ""},
        {"mnuFilePrint", "&Print...", "Ctrl+P"},
        {"mnuFileExit", "E&xit", ""},
        {"mnuEdit", "&Edit", ""},
        {"mnuEditCut", "Cu&t", "Ctrl+X"},
        {"mnuEditCopy", "&Copy", "Ctrl+C"},
        {"mnuEditPaste", "&Paste", "Ctrl+V"},
        {"mnuFillDown", "Fill &Down", "Ctrl+D"},
        {"mnuFillRight", "Fill &Right", "Ctrl+R"},
        {"mnuSelectAll", "Select &All", "Ctrl+A"},
        {"mnuEditDelete", "Delete Row(s)", ""},
        {"mnuEditCopyExternal", "External Copy ", "Ctrl+F1"},
        {"mnuEditPasteExternal", "External Paste", "Ctrl+F2"},
        {"mnuEditTips", "Editing Tips && Tricks", ""},
        {"mnuOptions", "&Options", ""},
        {"mnuFullPaths", "Use Full Path Names", ""},
        {"mnuRelativePaths", "Use Relative Paths", ""},
        {"mnuQW", "QuestionWording Cells", ""},
        {"mnuExpand", "Expand All", ""},
        {"mnuCollapse", "Collapse All", ""},
        {"mnuViewFields", "C&hoose Columns to View/Print", "Ctrl+H"},
        {"mFont", "Editor Font", ""},
        {"mnuWindow", "&Window", ""},
        {"mnuWindowNewWindow", "&New Window", ""},
        {"mnuWindowCascade", "&Cascade", ""},
        {"mnuWindowTileHorizontal", "Tile &Horizontal", ""},
        {"mnuWindowTileVertical", "Tile &Vertical", ""},
        {"mnuWindowArrangeIcons", "&Arrange Icons", ""},
        {"mnuHelp", "&Help", ""},
        {"mnuHelpContents", "&Contents", ""},
        {"mnuHelpSearchForHelpOn", "&Editing Tips && Tricks", ""},
        {"mnuHelpAbout", "&About ", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                              << QString::fromLatin1(row[2]);
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    QAction *item = main->menuItem(name);
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
}

void TestMainWindow::toolbarButtons()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    QStringList keys;
    QStringList tips;
    for (QAction *button : main->toolbarButtons()) {
        keys << button->data().toString();
        tips << button->toolTip();
    }
    QCOMPARE(keys, texts({"Open", "New Experiment", "New Questionnaire", "Launch Tachyra", "Save", "Print", "Cut",
                          "Copy", "Paste"}));
    QCOMPARE(tips, texts({"Open Existing File", "New Experiment", "New Questionnaire", "Launch Tachyra", "Save",
                          "Print", "Cut", "Copy", "Paste"}));
    QCOMPARE(main->windowTitle(), QStringLiteral(" Sorvanta Experiment Editor"));
    QCOMPARE(main->mnuRecent(10)->text(), QString());
    QVERIFY(main->menuItem(QStringLiteral("mnuRelativePaths"))->isChecked());
    QVERIFY(!main->menuItem(QStringLiteral("mnuFullPaths"))->isChecked());
}

void TestMainWindow::statusShowsActiveCaption()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    QTRY_COMPARE(main->statusText(), QStringLiteral("Status"));

    main->menuItem(QStringLiteral("mnuNewQuestionnaire"))->trigger();
    QTRY_COMPARE(main->statusText(), QStringLiteral("Untitled Questionnaire"));
    QCOMPARE(main->documentWindows().size(), 1);

    const QString path = env.createDocument(QStringLiteral("a.exp"));
    main->openCommandLine(path);
    QTRY_COMPARE(main->statusText(), QStringLiteral("a.exp -- ") + path);
    QCOMPARE(main->activeDocumentWindow()->windowTitle(), QStringLiteral("a.exp -- ") + path);

    // Window, New Window shows the Open dialog, as File, Open does.
    main->menuItem(QStringLiteral("mnuWindowNewWindow"))->trigger();
    main->menuItem(QStringLiteral("mnuFileOpen"))->trigger();
    QCOMPARE(env.dialogs.shown().last().kind, platform::ScriptedDialogService::Shown::OpenFile);
    QCOMPARE(env.dialogs.shown().size(), 2);
    QCOMPARE(env.dialogs.shown().first().filter,
             QStringLiteral("Sorvanta Files (*.exp; *.que)|*.exp;*.que|All Files (*.*)|*.*"));
}

void TestMainWindow::saveWithoutDocumentDoesNothing()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->menuItem(QStringLiteral("mnuFileSave"))->trigger();
    main->menuItem(QStringLiteral("mnuFileSaveAs"))->trigger();
    main->toolbarButtons().at(4)->trigger();
    QVERIFY(env.dialogs.shown().isEmpty());
}

void TestMainWindow::saveButtonsPressTheDocumentsCommandBar()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    main->openCommandLine(env.createDocument(QStringLiteral("s.que")));
    editor::DocumentWindow *window = main->activeDocumentWindow();
    env.dialogs.queueAnswer(platform::Msg::Cancel);
    main->toolbarButtons().at(4)->trigger(); // "Save"
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Replace existing file?")});
    QVERIFY(recordOf(window).Modified); // the command bar marks the document first
    QCOMPARE(main->clickSound().playCount(), 1);

    env.dialogs.clear();
    main->menuItem(QStringLiteral("mnuFileSave"))->trigger(); // answered OK: saved
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Replace existing file?")});
    QVERIFY(!recordOf(window).Modified);

    env.dialogs.clear();
    main->menuItem(QStringLiteral("mnuFileSaveAs"))->trigger(); // the Save As dialog answers cancel
    QCOMPARE(env.dialogs.shown().size(), 1);
    QCOMPARE(env.dialogs.shown().first().kind, platform::ScriptedDialogService::Shown::SaveFile);
}

void TestMainWindow::doubleClickOnBackgroundCloses()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QTest::mouseDClick(main->mdiArea()->viewport(), Qt::LeftButton);
    QVERIFY(!main->isVisible());
    QVERIFY(!QFileInfo::exists(main->workingFolder().path()));
}

void TestMainWindow::commandLineOpensBeforeShow_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("opens");
    QTest::newRow("questionnaire") << "b.que" << false << true;
    QTest::newRow("experiment") << "b.exp" << false << true;
    QTest::newRow("text file") << "notes.txt" << false << false;
    QTest::newRow("quoted path") << "c.exp" << true << false;
}

void TestMainWindow::commandLineOpensBeforeShow()
{
    QFETCH(QString, fileName);
    QFETCH(bool, quoted);
    QFETCH(bool, opens);
    EditorTestEnvironment env;
    QString path = fileName.endsWith(QLatin1String(".txt")) ? QDir(env.documents()).filePath(fileName)
                                                            : env.createDocument(fileName);
    if (quoted)
        path = QLatin1Char('"') + path + QLatin1Char('"');
    bool loaded = false;
    auto main = env.makeMainWindow(path, &loaded);
    QVERIFY(loaded);
    QVERIFY(!main->isVisible());
    QCOMPARE(main->documentWindows().size(), opens ? 1 : 0);
    if (!opens)
        QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("This is not an editable Sorvanta file type")});
}

void TestMainWindow::recentMenu()
{
    EditorTestEnvironment env;
    const QString existing = env.createDocument(QStringLiteral("pre-test.exp"));
    const QString gone = QDir(env.documents()).filePath(QStringLiteral("gone.que"));
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta Experiment Editor"), QStringLiteral("Recent Files"),
                                         QStringLiteral("1"), QStringLiteral("pre-test.exp -- ") + existing);
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta Experiment Editor"), QStringLiteral("Recent Files"),
                                         QStringLiteral("2"), QStringLiteral("gone.que -- ") + gone);
    auto main = env.makeMainWindow();
    QCOMPARE(main->mnuRecent(1)->text(), QStringLiteral("pre-test.exp -- ") + existing);
    QCOMPARE(main->mnuRecent(3)->text(), QString());

    main->mnuRecent(3)->trigger(); // empty entry: nothing
    QVERIFY(env.dialogs.shown().isEmpty());

    main->mnuRecent(2)->trigger();
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Sorry, but gone.que no longer exists in that folder")});
    QCOMPARE(main->documentWindows().size(), 0);

    main->mnuRecent(1)->trigger();
    QCOMPARE(main->documentWindows().size(), 1);
    const docfiles::DocumentRecord &record = recordOf(main->documentWindows().first());
    QCOMPARE(record.Title, QStringLiteral("pre-test.exp"));
    QCOMPARE(record.Path, existing);
    QCOMPARE(main->mnuRecent(2)->text(), QStringLiteral("gone.que -- ") + gone); // entries stay
}

void TestMainWindow::recentListShiftsOnClose()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    QStringList captions;
    for (int i = 1; i <= 11; ++i) {
        const QString path = env.createDocument(QStringLiteral("d%1.que").arg(i));
        main->openCommandLine(path);
        captions.prepend(QStringLiteral("d%1.que -- ").arg(i) + path);
        main->activeDocumentWindow()->parentWidget()->close();
    }
    QCOMPARE(editor::RecentFiles::read(), captions.mid(0, 10)); // the first one dropped out
    QCOMPARE(main->mnuRecent(1)->text(), captions.first());

    // Reopening a listed document changes nothing, even from key "10".
    main->openCommandLine(QDir(env.documents()).filePath(QStringLiteral("d2.que")));
    main->activeDocumentWindow()->parentWidget()->close();
    QCOMPARE(editor::RecentFiles::read(), captions.mid(0, 10));

    // Untitled documents never enter the list.
    main->menuItem(QStringLiteral("mnuNewExperiment"))->trigger();
    main->activeDocumentWindow()->parentWidget()->close();
    QCOMPARE(editor::RecentFiles::read(), captions.mid(0, 10));
}

void TestMainWindow::closeAsksEachDocumentAndEmptiesTemp()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    const QString first = env.createDocument(QStringLiteral("first.que"));
    const QString second = env.createDocument(QStringLiteral("second.exp"));
    main->openCommandLine(first);
    main->openCommandLine(second);
    QList<editor::DocumentWindow *> windows = main->documentWindows();
    QCOMPARE(windows.size(), 2);
    // Both modified; the second is the active one.
    for (editor::DocumentWindow *window : windows)
        recordOf(window).Modified = true;
    const QString workingFolder = main->workingFolder().path();
    QVERIFY(QFileInfo(workingFolder).isDir());

    env.dialogs.queueAnswer(platform::Msg::Yes);
    env.dialogs.queueAnswer(platform::Msg::No);
    QVERIFY(main->close());

    const QStringList prompts = env.dialogs.prompts();
    QCOMPARE(prompts, (QStringList{QStringLiteral("Save first.que before closing?"),
                                   QStringLiteral("Save second.exp before closing?")}));
    // Yes saved the question's own document, not the active one.
    QVERIFY(!recordOf(windows.at(0)).Modified);
    QVERIFY(recordOf(windows.at(1)).Modified);
    QVERIFY(!QFileInfo::exists(workingFolder));
    QVERIFY(QFileInfo(env.tempFolder()).isDir());
    QCOMPARE(main->statusText(), QStringLiteral("Deleting Temporary Files..."));
}

void TestMainWindow::closeCancelledKeepsEditorAndTemp()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    main->openCommandLine(env.createDocument(QStringLiteral("kept.que")));
    recordOf(main->activeDocumentWindow()).Modified = true;
    const QString working = recordOf(main->activeDocumentWindow()).WorkingPath;

    env.dialogs.queueAnswer(platform::Msg::Cancel);
    QVERIFY(!main->close());
    QVERIFY(main->isVisible());
    QVERIFY(QFileInfo::exists(working));
    QCOMPARE(main->documentWindows().size(), 1);

    // Yes on a never-saved document, then cancelling Save As, keeps it open too.
    main->menuItem(QStringLiteral("mnuNewQuestionnaire"))->trigger();
    recordOf(main->activeDocumentWindow()).Modified = true;
    env.dialogs.clear();
    env.dialogs.queueAnswer(platform::Msg::No);  // kept.que
    env.dialogs.queueAnswer(platform::Msg::Yes); // untitled: Save As dialog answers cancel
    QVERIFY(!main->close());
    QCOMPARE(main->documentWindows().size(), 1);
    QVERIFY(QFileInfo::exists(main->workingFolder().path()));
}

void TestMainWindow::placementDefaultsAndClamp()
{
    {
        EditorTestEnvironment env;
        auto main = env.makeMainWindow();
        const double tpp = editor::EditorSettings::twipsPerPixelX(*main);
        QCOMPARE(main->pos(),
                 QPoint(int(1000 / tpp + 0.5), int(1000 / editor::EditorSettings::twipsPerPixelY(*main) + 0.5)));
        QCOMPARE(main->size(), QSize(640, 480));
        QCOMPARE(main->dialogFolder(), env.editorFolder());
    }
    {
        EditorTestEnvironment env;
        editor::EditorSettings::save(QStringLiteral("MainLeft"), QStringLiteral("-500"));
        editor::EditorSettings::save(QStringLiteral("MainWidth"), QStringLiteral("100"));
        editor::EditorSettings::save(QStringLiteral("InitDir"), QStringLiteral("/somewhere/"));
        auto main = env.makeMainWindow();
        QCOMPARE(main->x(), 0); // 1 twip
        QCOMPARE(main->width(), 640);
        QCOMPARE(main->dialogFolder(), QStringLiteral("/somewhere/"));
        main->move(30, 40);
        main->close();
        QCOMPARE(editor::EditorSettings::get(QStringLiteral("MainLeft")).toDouble(),
                 30 * editor::EditorSettings::twipsPerPixelX(*main));
        QCOMPARE(editor::EditorSettings::get(QStringLiteral("RelativePaths")), QStringLiteral("True"));
    }
}

void TestMainWindow::minimizedCloseStoresNothing()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->show();
    main->menuItem(QStringLiteral("mnuFullPaths"))->trigger();
    main->showMinimized();
    QTRY_VERIFY(main->isMinimized());
    main->close();
    QVERIFY(editor::EditorSettings::get(QStringLiteral("FullPaths")).isEmpty());
    QVERIFY(editor::EditorSettings::get(QStringLiteral("MainLeft")).isEmpty());
}

void TestMainWindow::pathOptionsAreExclusive()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    QAction *full = main->menuItem(QStringLiteral("mnuFullPaths"));
    QAction *relative = main->menuItem(QStringLiteral("mnuRelativePaths"));
    full->trigger();
    QVERIFY(full->isChecked() && !relative->isChecked());
    full->trigger(); // clicking the checked item keeps the mark
    QVERIFY(full->isChecked() && !relative->isChecked());
    QVERIFY(main->useFullPaths() && !main->useRelativePaths());
    relative->trigger();
    QVERIFY(!full->isChecked() && relative->isChecked());
}

void TestMainWindow::fontDialog()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    QFont offered;
    main->setFontChooser([&](const QFont &initial) -> std::optional<QFont> {
        offered = initial;
        return std::nullopt;
    });
    main->menuItem(QStringLiteral("mFont"))->trigger();
    QCOMPARE(offered.family(), QStringLiteral("Verdana"));
    QCOMPARE(offered.pointSizeF(), 8.0);
    QVERIFY(editor::EditorSettings::get(QStringLiteral("FontName")).isEmpty());
    QVERIFY(env.dialogs.shown().isEmpty());

    main->setFontChooser([](const QFont &) -> std::optional<QFont> {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10.5);
        font.setBold(true);
        return font;
    });
    main->menuItem(QStringLiteral("mFont"))->trigger();
    QCOMPARE(editor::EditorSettings::get(QStringLiteral("FontName")), QStringLiteral("Arial"));
    QCOMPARE(editor::EditorSettings::get(QStringLiteral("FontSize")), QStringLiteral("10.5"));
    QCOMPARE(editor::EditorSettings::get(QStringLiteral("FontBold")), QStringLiteral("True"));
    QCOMPARE(editor::EditorSettings::get(QStringLiteral("FontItalic")), QStringLiteral("False"));
    QCOMPARE(env.dialogs.prompts(),
             QStringList{QStringLiteral("Your new font setting will take place the next time you open a file")});
}

void TestMainWindow::launchTachyra()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->menuItem(QStringLiteral("mnuLaunchTachyra"))->trigger();
    QCOMPARE(env.dialogs.prompts(),
             QStringList{QStringLiteral("The path to Tachyra is not available.  Install Tachyra and run the main "
                                        "program to make this path available to the Sorvanta Editor.")});
    platform::SettingsStore::SaveSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"), QStringLiteral("Path"),
                                         QStringLiteral("/opt/tachyra/tachyra"));
    main->toolbarButtons().at(3)->trigger();
    QCOMPARE(env.launcher.started.size(), 1);
    QCOMPARE(env.launcher.started.first().program, QStringLiteral("/opt/tachyra/tachyra"));
}

void TestMainWindow::helpMenus()
{
    EditorTestEnvironment env;
    auto main = env.makeMainWindow();
    main->menuItem(QStringLiteral("mnuHelpContents"))->trigger();
    main->menuItem(QStringLiteral("mnuEditTips"))->trigger();
    const QString help = env.root() + QStringLiteral("/bin/help/html/");
    QCOMPARE(env.launcher.opened,
             (QStringList{help + QStringLiteral("experiment_editor.htm"), help + QStringLiteral("ql_tips.htm")}));
}

void TestMainWindow::aboutBox()
{
    editor::frmAbout2 box;
    QCOMPARE(box.size(), QSize(475, 278));
    QVERIFY(box.lblversion()->text().startsWith(QStringLiteral("Experiment Editor v")));
    QCOMPARE(editor::frmAbout2::versionText(3, 1, 11), QStringLiteral("Experiment Editor v3.1.11"));
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_A)}) {
        editor::frmAbout2 shown;
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QCOMPARE(shown.geometry().center(), shown.screen()->geometry().center());
        QTest::keyClick(&shown, Qt::Key(key));
        QVERIFY(!shown.isVisible());
    }
    editor::frmAbout2 clicked;
    clicked.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clicked));
    QTest::mouseClick(clicked.findChild<QWidget *>(QStringLiteral("Image1")), Qt::LeftButton);
    QVERIFY(!clicked.isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
