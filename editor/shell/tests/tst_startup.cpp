// Editor start-up: the runner's character set, the catalogue, the main
// window with or without a command-line document, the file associations and
// the help-page table.

#include "support/EditorTestEnvironment.h"

#include "editor/shell/FileAssociations.h"
#include "editor/shell/HelpTopics.h"
#include "editor/shell/MainModule.h"
#include "editor/shell/frmMain.h"
#include "platform/InstanceLink.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using editor::MainModule;

class TestStartup : public QObject
{
    Q_OBJECT

private:
    static MainModule::Options optionsFor(EditorTestEnvironment &env, const QString &commandLine = {})
    {
        MainModule::Options options;
        options.commandLine = commandLine;
        options.editorFolder = env.editorFolder();
        options.linkName = env.linkName();
        options.dataHome = env.dataHome();
        options.windowFactory = &env.windows;
        return options;
    }

private slots:
    void characterSet_data();
    void characterSet();
    void startWithAndWithoutDocument_data();
    void startWithAndWithoutDocument();
    void missingCatalogueEndsStartUp();
    void commandLineIsTakenWhole();
    void helpTopicTable_data();
    void helpTopicTable();
    void helpFolder_data();
    void helpFolder();
};

void TestStartup::characterSet_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << QString() << -1;
    QTest::newRow("default") << "-1" << -1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("greek") << "161" << 161;
    QTest::newRow("not a number") << "abc" << -1;
    QTest::newRow("out of range") << "70000" << -1;
}

void TestStartup::characterSet()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    EditorTestEnvironment env;
    if (!stored.isNull())
        platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                             QStringLiteral("CharacterSet"), stored);
    MainModule module(optionsFor(env));
    QVERIFY(module.Main());
    QCOMPARE(int(module.context().CharacterSet), expected);
    QCOMPARE(module.context().FieldBackColor[1], QRgb(0xE0E0E0));
    QCOMPARE(module.context().FieldForeColor[1], QRgb(0x808080));
}

void TestStartup::startWithAndWithoutDocument_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::newRow("empty command line") << false;
    QTest::newRow("questionnaire") << true;
}

void TestStartup::startWithAndWithoutDocument()
{
    QFETCH(bool, withDocument);
    EditorTestEnvironment env;
    const QString path = withDocument ? env.createDocument(QStringLiteral("start.que")) : QString();
    MainModule module(optionsFor(env, path));
    QVERIFY(module.Main());
    QVERIFY(module.mainWindow()->isVisible());
    QCOMPARE(module.mainWindow()->documentWindows().size(), withDocument ? 1 : 0);
    QCOMPARE(module.context().catalogue.ItemTypeCount(), 23);
    QCOMPARE(module.context().help.HelpTopicTable(2, 2), QStringLiteral("queposition.htm"));
    QVERIFY(QFileInfo::exists(env.dataHome() + QStringLiteral("/applications/Sorvanta.Questionnaire.desktop")));
    QVERIFY(module.mainWindow()->link().isListening());
}

void TestStartup::missingCatalogueEndsStartUp()
{
    EditorTestEnvironment env;
    QFile::remove(QDir(env.editorFolder()).filePath(QStringLiteral("Settings.mdb")));
    MainModule module(optionsFor(env));
    QVERIFY(!module.Main());
    QCOMPARE(module.exitCode(), 1);
    QVERIFY(!module.mainWindow());
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.prompts().first().startsWith(QStringLiteral("3024 ")));
    QVERIFY(!QFileInfo::exists(env.dataHome() + QStringLiteral("/applications")));
}

void TestStartup::commandLineIsTakenWhole()
{
    QCOMPARE(
        MainModule::commandLineOf({QStringLiteral("Quillet"), QStringLiteral("/x/my"), QStringLiteral("study.exp")}),
        QStringLiteral("/x/my study.exp"));
    QCOMPARE(MainModule::commandLineOf({QStringLiteral("Quillet")}), QString());
}

void TestStartup::helpTopicTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("page");
    QTest::newRow("text label 7") << 2 << 36 << "quetextlabels.htm";
    QTest::newRow("point label 12") << 2 << 29 << "quelabels.htm";
    QTest::newRow("skip 1") << 2 << 42 << "queskipto.htm";
    QTest::newRow("go back") << 2 << 54 << "quegoback.htm";
    QTest::newRow("back doc") << 2 << 10 << "";
    QTest::newRow("questionnaire column 1") << 2 << 1 << "";
    QTest::newRow("condition") << 3 << 2 << "expcondition.htm";
    QTest::newRow("position") << 3 << 3 << "expposition.htm";
    QTest::newRow("between groups") << 3 << 10 << "exprbg.htm";
    QTest::newRow("experiment column 11") << 3 << 11 << "";
    QTest::newRow("kind 1") << 1 << 2 << "";
    QTest::newRow("outside") << 2 << 55 << "";
}

void TestStartup::helpTopicTable()
{
    QFETCH(int, kind);
    QFETCH(int, column);
    QFETCH(QString, page);
    editor::HelpTopics help;
    help.FillHelpTopics();
    QCOMPARE(help.HelpTopicTable(kind, column), page);
    // Every page the table names is installed.
    if (!page.isEmpty())
        QVERIFY(QFileInfo::exists(QStringLiteral(SUITE_SOURCE_DIR "/install/help/html/") + page));
}

void TestStartup::helpFolder_data()
{
    QTest::addColumn<QString>("editorFolder");
    QTest::addColumn<QString>("helpFolder");
    QTest::newRow("installed") << "/opt/sorvanta/experiment editor"
                               << "/opt/sorvanta/help/html/";
    QTest::newRow("capitals") << "/opt/sorvanta/EXPERIMENT EDITOR"
                              << "/opt/sorvanta/help/html/";
    QTest::newRow("own folder") << "/opt/editor"
                                << "/opt/editor/help/html/";
}

void TestStartup::helpFolder()
{
    QFETCH(QString, editorFolder);
    QFETCH(QString, helpFolder);
    QCOMPARE(editor::HelpTopics::helpFolder(editorFolder), helpFolder);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
