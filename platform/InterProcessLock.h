#pragma once

#include <QLockFile>
#include <QString>

namespace platform {

// An advisory lock between processes, kept as a lock file (the format of
// QLockFile, so Qt's own users of the file, such as the settings store,
// share it). A lock left by a process that was killed is taken over at
// once: its holder no longer holds the file's system lock.
class InterProcessLock
{
public:
    explicit InterProcessLock(const QString &lockPath);
    ~InterProcessLock();
    InterProcessLock(const InterProcessLock &) = delete;
    InterProcessLock &operator=(const InterProcessLock &) = delete;

    // Waits at most timeoutMs for a live holder; false when it still holds
    // the lock then, or the lock file cannot be made.
    bool tryLock(int timeoutMs);
    void unlock();
    bool isLocked() const { return m_lock.isLocked(); }
    const QString &path() const { return m_path; }
    // "process 1234 (Sorvanta) on station-2", or empty when nobody holds it.
    QString holder() const;

    // Removes the lock file when its maker no longer runs (killed, or a
    // zombie not yet reaped) or left it empty; true when no stale file is
    // left. A lock of a live process is kept.
    static bool clearIfStale(const QString &lockPath);

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace platform
