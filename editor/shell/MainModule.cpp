#include "editor/shell/MainModule.h"

#include "editor/shell/EditorContext.h"
#include "editor/shell/FileAssociations.h"
#include "editor/shell/frmMain.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

namespace editor {

MainModule::MainModule(Options options) : m_options(std::move(options)), m_context(std::make_unique<EditorContext>()) {}

MainModule::~MainModule() = default;

QString MainModule::defaultEditorFolder()
{
    return platform::PathHelper::resolve(
        platform::PathHelper::join(platform::PathHelper::programFolder(), QStringLiteral("experiment editor")));
}

QString MainModule::commandLineOf(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

qint16 MainModule::readCharacterSet()
{
    const QString text = platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                                             QStringLiteral("CharacterSet"), QStringLiteral("-1"));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return -1;
    return qint16(value);
}

bool MainModule::Main()
{
    EditorContext &context = *m_context;
    context.editorFolder = m_options.editorFolder.isEmpty() ? defaultEditorFolder() : m_options.editorFolder;
    context.executablePath = QCoreApplication::applicationFilePath();
    context.windowFactory = m_options.windowFactory;
    context.printing = m_options.printing;

    context.CharacterSet = readCharacterSet();
    context.FieldBackColor = {0xFFFFFF, 0xE0E0E0};
    context.FieldForeColor = {0x000000, 0x808080};

    try {
        context.catalogue.LoadCatalogue(QDir(context.editorFolder).filePath(QStringLiteral("Settings.mdb")));
    } catch (const platform::DatabaseError &e) {
        platform::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                         platform::Msg::OkOnly | platform::Msg::Critical);
        m_exitCode = 1;
        return false;
    }

    m_main = std::make_unique<frmMain>(context, m_options.linkName);
    if (!m_main->Form_Load(m_options.commandLine)) {
        m_exitCode = 0;
        return false;
    }
    m_main->show();
    FileAssociations::RegisterFileTypes(context.editorFolder, context.executablePath, m_options.dataHome);
    context.help.FillHelpTopics();
    return true;
}

} // namespace editor
