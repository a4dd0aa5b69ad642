#include "platform/InterProcessLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// A holder has made the file and takes its system lock at once; a file
// younger than this may still be on its way to being locked.
constexpr qint64 settleMs = 1000;

bool olderThanSettle(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > settleMs;
}

} // namespace

InterProcessLock::InterProcessLock(const QString &lockPath) : m_path(lockPath), m_lock(lockPath)
{
    // Staleness is told by the system lock of the file, not by its age: a
    // long write (a large SPSS file) must not lose its lock.
    m_lock.setStaleLockTime(0);
}

InterProcessLock::~InterProcessLock()
{
    unlock();
}

bool InterProcessLock::tryLock(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_lock.tryLock(0))
            return true;
        if (m_lock.error() != QLockFile::LockFailedError)
            return false;
        if (clearIfStale(m_path) && !QFileInfo::exists(m_path))
            continue;
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

void InterProcessLock::unlock()
{
    if (m_lock.isLocked())
        m_lock.unlock();
}

QString InterProcessLock::holder() const
{
    qint64 pid = 0;
    QString host, application;
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return {};
    return QStringLiteral("process %1 (%2) on %3").arg(pid).arg(application, host);
}

bool InterProcessLock::clearIfStale(const QString &lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EISDIR) {
        // No process holds a folder as its lock; it only keeps every maker
        // of the lock file out.
        QDir folder(lockPath);
        return folder.removeRecursively() && !QFileInfo::exists(lockPath);
    }
    if (fd < 0)
        return errno == ENOENT;
    // The holder keeps the system lock for as long as it lives; when it can
    // be had, the maker is gone (or has only just made the file).
    bool stale = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        stale = olderThanSettle(lockPath);
        if (!stale) {
            QLockFile probe(lockPath);
            qint64 pid = 0;
            QString host, application;
            // A maker that no longer runs cannot be on its way to locking it.
            stale = probe.getLockInfo(&pid, &host, &application) && pid > 0 &&
                    !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
        }
        if (stale)
            stale = ::unlink(name.constData()) == 0 || errno == ENOENT;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return stale;
}

} // namespace platform
