#include "support/EditorTestEnvironment.h"

#include "docfiles/FileOperations.h"
#include "editor/shell/frmMain.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

EditorTestEnvironment::EditorTestEnvironment()
{
    QDir(root()).mkpath(QStringLiteral("bin/experiment editor/temp"));
    QDir(root()).mkpath(QStringLiteral("docs"));
    QDir(root()).mkpath(QStringLiteral("config"));
    QDir(root()).mkpath(QStringLiteral("data"));
    QFile::copy(QStringLiteral(SUITE_OUTPUT_DIR "/experiment editor/Settings.mdb"),
                QDir(editorFolder()).filePath(QStringLiteral("Settings.mdb")));
    platform::PathHelper::setProgramFolder(programFolder());
    platform::SettingsStore::setRoot(QDir(root()).filePath(QStringLiteral("config")));
    platform::DialogService::setInstance(&dialogs);
    platform::ProcessLauncher::setInstance(&launcher);
    context.editorFolder = editorFolder();
    context.executablePath = QDir(programFolder()).filePath(QStringLiteral("Quillet"));
    context.windowFactory = &windows;
    context.catalogue.LoadCatalogue(QDir(editorFolder()).filePath(QStringLiteral("Settings.mdb")));
    context.help.FillHelpTopics();
}

EditorTestEnvironment::~EditorTestEnvironment()
{
    platform::DialogService::setInstance(nullptr);
    platform::ProcessLauncher::setInstance(nullptr);
    platform::SettingsStore::setRoot({});
    platform::PathHelper::setProgramFolder({});
}

QString EditorTestEnvironment::programFolder() const
{
    return QDir(root()).filePath(QStringLiteral("bin"));
}

QString EditorTestEnvironment::editorFolder() const
{
    return QDir(programFolder()).filePath(QStringLiteral("experiment editor"));
}

QString EditorTestEnvironment::tempFolder() const
{
    return QDir(editorFolder()).filePath(QStringLiteral("temp"));
}

QString EditorTestEnvironment::documents() const
{
    return QDir(root()).filePath(QStringLiteral("docs"));
}

QString EditorTestEnvironment::dataHome() const
{
    return QDir(root()).filePath(QStringLiteral("data"));
}

QString EditorTestEnvironment::linkName() const
{
    return QDir(root()).filePath(QStringLiteral("link"));
}

std::unique_ptr<editor::frmMain> EditorTestEnvironment::makeMainWindow(const QString &commandLine, bool *loaded)
{
    auto main = std::make_unique<editor::frmMain>(context, linkName());
    const bool ok = main->Form_Load(commandLine);
    if (loaded)
        *loaded = ok;
    return main;
}

QString EditorTestEnvironment::createDocument(const QString &fileName, int rows)
{
    const QString path = QDir(documents()).filePath(fileName);
    const bool experiment = fileName.right(3).toLower() == QLatin1String("exp");
    docfiles::FileOperations::CreateDocumentFile(
        path, experiment ? docfiles::DocumentKind::Experiment : docfiles::DocumentKind::Questionnaire,
        rows > 0 ? 1 : 0);
    return path;
}
