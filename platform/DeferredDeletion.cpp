#include "platform/DeferredDeletion.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// QApplication::exec is the first loop level; every loop run inside it is a
// nested one. Without any loop running (level 0) nothing is nested either.
constexpr int OuterLoopLevel = 1;

} // namespace

DeferredDeletion &DeferredDeletion::instance()
{
    static DeferredDeletion *deletion = new DeferredDeletion; // lives as long as the process
    return *deletion;
}

bool DeferredDeletion::nestedLoopRuns()
{
    return QThread::currentThread()->loopLevel() > OuterLoopLevel;
}

void DeferredDeletion::deleteLater(QObject *object)
{
    if (!object)
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    // Only the application's own thread runs windows and their boxes; loops
    // of other threads are theirs to mind.
    if (!app || object->thread() != QThread::currentThread() || app->thread() != QThread::currentThread() ||
        !nestedLoopRuns()) {
        object->deleteLater();
        return;
    }
    instance().hold(object);
}

int DeferredDeletion::heldCount()
{
    const std::vector<QPointer<QObject>> &held = instance().m_held;
    return int(std::count_if(held.begin(), held.end(), [](const QPointer<QObject> &o) { return !o.isNull(); }));
}

void DeferredDeletion::hold(QObject *object)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher) {
        object->deleteLater();
        return;
    }
    const auto same = [object](const QPointer<QObject> &held) { return held == object; };
    if (std::none_of(m_held.begin(), m_held.end(), same))
        m_held.emplace_back(object);
    if (m_aboutToBlock)
        return;
    // Every loop, nested or not, has the dispatcher signal when it comes
    // round; the first time that happens at the outer level, every nested
    // loop has returned.
    m_aboutToBlock =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &DeferredDeletion::releaseWhenOuter);
    m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, &DeferredDeletion::releaseWhenOuter);
}

void DeferredDeletion::releaseWhenOuter()
{
    if (nestedLoopRuns())
        return;
    disconnect(m_aboutToBlock);
    disconnect(m_awake);
    m_aboutToBlock = {};
    m_awake = {};
    // Handed to deleteLater here, at the outer level: Qt runs these deletes
    // once the outer loop has finished whatever handler it is in.
    const std::vector<QPointer<QObject>> held = std::exchange(m_held, {});
    for (const QPointer<QObject> &object : held)
        if (object)
            object->deleteLater();
}

} // namespace platform
