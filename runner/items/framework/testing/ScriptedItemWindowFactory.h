#pragma once

#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/framework/testing/ScriptedItemWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace runner::items {

// A window factory whose every window is a ScriptedItemWindow. It records
// each load in order and answers from a script keyed by the item's variable
// name (file-level windows by their file), falling back to `defaultReply`.
class ScriptedItemWindowFactory : public ItemWindowFactory
{
public:
    struct LoadRecord
    {
        QString form;
        qint16 item = 0;         // CurrentItem at load (0 or less: file level)
        qint16 position = 0;     // ItemPosition at load
        QString name;            // the item's VarName, or the file entry's File
        QString skipTarget;      // SkipTarget while the window is up
        QString input;           // the window input the sequencer set (file or page)
        qint16 onLineActive = 0; // OnLineRatingActive while the window loads
    };

    // The system's window names; `only` registers a subset (the rest stay
    // unavailable, as in a build that lacks them).
    static const QStringList &AllWindowNames();
    explicit ScriptedItemWindowFactory(const QStringList &only = AllWindowNames());
    // Windows still up when the test ends go with the factory.
    ~ScriptedItemWindowFactory() override;

    QList<LoadRecord> loads;
    QHash<QString, ScriptedItemWindow::Reply> replies; // by VarName or File, lower case
    ScriptedItemWindow::Reply defaultReply;
    bool answerAtOnce = true; // false: the test calls Answer() on current()

    // The names of the loads in order ("q1", "q2"...).
    QStringList loadedNames() const;
    ScriptedItemWindow *current() const { return m_current.data(); }
    void setCurrent(ScriptedItemWindow *window) { m_current = window; }
    ScriptedItemWindow::Reply replyFor(const QString &name) const;

private:
    QPointer<ScriptedItemWindow> m_current;
    QList<QPointer<ScriptedItemWindow>> m_created;
};

} // namespace runner::items
