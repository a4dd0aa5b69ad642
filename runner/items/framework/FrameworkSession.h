#pragma once

#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"

#include <QWidget>

namespace runner::items {

// The parts of the session state the framework reads, with the current
// records found safely (nullptr when the index names no record).
class FrameworkSession
{
public:
    static QWidget *activeItemForm() { return qobject_cast<QWidget *>(Session().ActiveItemForm); }
    static void setActiveItemForm(QWidget *window) { Session().ActiveItemForm = window; }
    static QWidget *currentItemForm() { return qobject_cast<QWidget *>(Session().CurrentItemForm); }
    static void setCurrentItemForm(QWidget *window) { Session().CurrentItemForm = window; }

    static int currentItem() { return Session().CurrentItem; }
    static ItemRecord *currentRecord()
    {
        SessionState &s = Session();
        return s.CurrentItem >= 1 && s.CurrentItem < s.ItemTable.size() ? &s.ItemTable[s.CurrentItem] : nullptr;
    }
    static FileEntry *currentFile()
    {
        SessionState &s = Session();
        return s.CurrentFileEntry >= 0 && s.CurrentFileEntry < s.FileList.size() ? &s.FileList[s.CurrentFileEntry]
                                                                                 : nullptr;
    }

    static QString experimentFolder() { return Session().Identity.ExperimentFolder; }
    static QString dataRoot() { return Session().Identity.DataRoot; }
    static const MainWindowGeometry &mainWindowGeometry() { return Session().Geometry; }
    static const PreferenceSet &preferences() { return Session().Preferences; }
    static const RunnerSettings &runnerSettings() { return Session().Settings; }
    static qint16 &cursorState() { return Session().CursorState; }
};

} // namespace runner::items
