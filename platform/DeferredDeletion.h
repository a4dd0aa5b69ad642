#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace platform {

// The one way the runner's windows are deleted once they are done with:
// with the event loop, and never inside a nested event loop (a message box,
// a modal dialog, a QEventLoop::exec) that runs when the deletion is asked
// for.
//
// QObject::deleteLater alone is not enough. Qt runs a deferred delete as soon
// as the loop that was running when it was posted comes round again; posted
// from inside a nested loop (a queued call or a timer that runs there), it is
// carried out inside that loop, while the handler that opened the loop, or
// one further down the stack, may still belong to the object: a key handler
// that ended its item and whose next item shows a box, an item ended by its
// time limit while a box of its own handler is up, a window that runs a loop
// of its own. Here such a deletion waits until every nested loop has returned
// and is then handed to deleteLater from the application's own loop, which
// runs it once the handler on the stack there has returned too.
class DeferredDeletion final : public QObject
{
public:
    // Deletes `object` with the event loop, as deleteLater does, but only once
    // no nested event loop runs. Asking twice deletes it once; an object that
    // goes meanwhile (with its parent) is forgotten.
    static void deleteLater(QObject *object);
    // The deletions waiting for a nested loop to return (tests).
    static int heldCount();

private:
    DeferredDeletion() = default;
    static DeferredDeletion &instance();
    static bool nestedLoopRuns();
    void hold(QObject *object);
    void releaseWhenOuter();

    std::vector<QPointer<QObject>> m_held;
    QMetaObject::Connection m_aboutToBlock;
    QMetaObject::Connection m_awake;
};

} // namespace platform
