#pragma once

#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SeededRandomSource.h"
#include "runner/engine/testing/RecordingSessionHooks.h"

#include "platform/DialogService.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

using namespace runner::engine;

// What every experiment reader test starts from: a fresh temporary
// experiment folder as the current folder, an empty session state, scripted
// message boxes, recording session hooks and a seeded random source.
// A test class derives from it, calls setUp() from init() and tearDown()
// from cleanup().
class ReaderSession
{
protected:
    bool setUp();
    void tearDown();
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Opens the experiment file of the folder for subject "s7" in the condition.
    void readExperiment(const QString &experiment, const QString &condition);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousFolder;
    platform::ScriptedDialogService m_dialogs;
    RecordingSessionHooks m_hooks;
    SeededRandomSource m_random;
};
