#include "support/ShellTestSupport.h"
#include "platform/testing/ScriptedDialogService.h"
#include "support/RecordingSessionLauncher.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/SessionLauncher.h"

#include <QDir>
#include <QFile>

using namespace runner::engine;
using namespace runner::shell;

namespace shelltest {

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

void resetSession()
{
    Session() = SessionState();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

namespace {
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
    for (const QString &name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyTree(source.filePath(name), QDir(to).filePath(name));
}
} // namespace

ProgramFolder::ProgramFolder()
{
    // The built output holds what is installed, generated files included.
    const QString built = QStringLiteral(SUITE_OUTPUT_DIR);
    // The recent list starts empty: the built "ini" may hold runs made by hand.
    for (const char *sub : {"styles", "graphics", "utilities"})
        copyTree(built + QLatin1Char('/') + QLatin1String(sub), m_dir.filePath(QLatin1String(sub)));
    QDir(m_dir.path()).mkdir(QStringLiteral("ini"));
    QFile::copy(built + QStringLiteral("/temp.mdb"), m_dir.filePath(QStringLiteral("temp.mdb")));
    platform::PathHelper::setProgramFolder(m_dir.path());
    platform::SettingsStore::setRoot(m_settings.path());
}

ProgramFolder::~ProgramFolder()
{
    platform::PathHelper::setProgramFolder({});
    platform::SettingsStore::setRoot({});
}

ShellFixture::ShellFixture()
    : m_startFolder(QDir::currentPath()), m_program(std::make_unique<ProgramFolder>()),
      m_dialogs(std::make_unique<platform::ScriptedDialogService>()),
      m_launcher(std::make_unique<RecordingSessionLauncher>())
{
    resetSession();
    platform::DialogService::setInstance(m_dialogs.get());
    SessionLauncher::setInstance(m_launcher.get());
}

ShellFixture::~ShellFixture()
{
    QDir::setCurrent(m_startFolder);
    SessionLauncher::setInstance(nullptr);
    platform::DialogService::setInstance(nullptr);
}

} // namespace shelltest
