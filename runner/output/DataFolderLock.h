#pragma once

#include <QString>

namespace runner::output {

// Serialises the writes of one experiment's data files between runners
// that share a data folder (stations without station codes write the same
// files): an advisory lock "<stem>.lock" in the data folder, held for the
// whole of a writing step. Inside one process the lock is shared: a step
// that already holds it (the end of a session, across its writers) lets
// the writers it calls join it without waiting.
//
// A lock left by a runner that was killed is taken over at once. A live
// holder is waited for a while; then a box names it and asks whether to go
// on waiting (OK) or to write without the lock (Cancel), so that no
// session's data are held back for good.
class DataFolderLock
{
public:
    DataFolderLock(const QString &dataRoot, const QString &stemBase);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    bool isHeld() const { return m_held; }

    // The lock file of an experiment's data files.
    static QString lockPath(const QString &dataRoot, const QString &stemBase);
    // How long a live holder is waited for before the box (tests shorten it).
    static void setWaitMs(int ms);

private:
    QString m_path;
    bool m_held = false;
};

} // namespace runner::output
