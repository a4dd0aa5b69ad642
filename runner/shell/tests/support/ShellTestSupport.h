#pragma once

#include "platform/testing/ScriptedDialogService.h"
#include "support/RecordingSessionLauncher.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace platform {
class ScriptedDialogService;
}
class RecordingSessionLauncher;

namespace shelltest {

QStringList L(std::initializer_list<const char *> items);
// A fresh session state, as at program start.
void resetSession();
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

// A throw-away program folder (with "styles" and "ini" as installed) and a
// throw-away settings store, restored when the object dies.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
};

// What every window test of the shell starts from: a fresh session state, a
// throw-away program folder, scripted dialogs and a recording session
// launcher; the current folder comes back when the object dies.
class ShellFixture
{
public:
    ShellFixture();
    ~ShellFixture();
    ProgramFolder &program() { return *m_program; }
    platform::ScriptedDialogService &dialogs() { return *m_dialogs; }
    RecordingSessionLauncher &launcher() { return *m_launcher; }

private:
    QString m_startFolder;
    std::unique_ptr<ProgramFolder> m_program;
    std::unique_ptr<platform::ScriptedDialogService> m_dialogs;
    std::unique_ptr<RecordingSessionLauncher> m_launcher;
};

} // namespace shelltest
