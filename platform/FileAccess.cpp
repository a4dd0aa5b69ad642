#include "platform/FileAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileAccess::RefusalHook &refusalHook()
{
    static FileAccess::RefusalHook hook;
    return hook;
}

FileAccess::WriteFault &writeFaultHook()
{
    static FileAccess::WriteFault hook;
    return hook;
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes every byte to the descriptor; errno of the first failure, or 0.
// A short write is continued: the error that made it short (a full disk)
// comes with the next write.
int writeFully(int fd, const char *data, qint64 size, const QString &faultPath)
{
    if (!faultPath.isEmpty()) {
        if (const int fault = FileAccess::writeFault(faultPath))
            return fault;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

int syncDescriptor(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result < 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// A rename is on the disk only once its folder is.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isRefusal(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
    case ETXTBSY:
    case EAGAIN:
        return true;
    default:
        return false;
    }
}

} // namespace

FileAccess::Result FileAccess::open(QFile &file, const QString &path, Mode mode)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (refusalHook() && refusalHook()(absolute, mode))
        return Result::Refused;

    int flags = O_CLOEXEC;
    QIODevice::OpenMode qtMode;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        qtMode = QIODevice::ReadOnly;
        break;
    case Mode::Append:
        flags |= O_WRONLY | O_APPEND | O_CREAT;
        qtMode = QIODevice::WriteOnly | QIODevice::Append;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        qtMode = QIODevice::ReadWrite;
        break;
    }
    // Opened here rather than through QFile so that the reason of a failure
    // (errno) is known: only a refusal gets the "in use" message.
    const QByteArray native = QFile::encodeName(absolute);
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return isRefusal(errno) ? Result::Refused : Result::Failed;
    file.setFileName(absolute);
    if (!file.open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Result::Failed;
    }
    return Result::Ok;
}

bool FileAccess::syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
    const int fd = file.handle();
    return fd >= 0 && ::fsync(fd) == 0;
}

bool FileAccess::writeAndClose(QFile &file, const QByteArray &bytes, QString *reason)
{
    // Written past Qt's buffer, straight to the descriptor, so that every
    // failure is seen here and the file can be cut back to where it was.
    int error = file.flush() ? 0 : EIO;
    const int fd = file.handle();
    if (!error && fd < 0)
        error = EBADF;
    struct stat before
    {
    };
    if (!error && ::fstat(fd, &before) != 0)
        error = errno;
    if (!error)
        error = writeFully(fd, bytes.constData(), bytes.size(), QFileInfo(file.fileName()).absoluteFilePath());
    if (!error)
        error = syncDescriptor(fd);
    if (error && fd >= 0 && S_ISREG(before.st_mode)) {
        // A part of a row would be read as data by every later reader.
        if (::ftruncate(fd, before.st_size) == 0)
            ::fsync(fd);
    }
    file.close();
    if (error && reason)
        *reason = reasonOf(error);
    return error == 0;
}

bool FileAccess::replaceWith(const QString &path, const QByteArray &bytes, QString *reason)
{
    ReplacingFile file;
    const bool ok = file.open(path) && file.write(bytes.constData(), bytes.size()) && file.commit();
    if (!ok && reason)
        *reason = file.errorString();
    return ok;
}

void FileAccess::setRefusalHook(RefusalHook hook)
{
    refusalHook() = std::move(hook);
}

void FileAccess::setWriteFault(WriteFault fault)
{
    writeFaultHook() = std::move(fault);
}

int FileAccess::writeFault(const QString &absolutePath)
{
    return writeFaultHook() ? writeFaultHook()(absolutePath) : 0;
}

// ---- ReplacingFile -----------------------------------------------------------

namespace {
constexpr qint64 bufferSize = 64 * 1024;
constexpr char temporaryMark[] = ".writing-";
} // namespace

ReplacingFile::~ReplacingFile()
{
    cancel();
}

bool ReplacingFile::fail(int error)
{
    if (m_error.isEmpty())
        m_error = reasonOf(error);
    cancel();
    return false;
}

bool ReplacingFile::open(const QString &path)
{
    cancel();
    m_error.clear();
    m_target = QFileInfo(path).absoluteFilePath();
    // Temporary files of writers that were killed before their commit; a
    // recent one may belong to a writer that is still at work.
    const QFileInfo target(m_target);
    QDir folder = target.absoluteDir();
    const QDateTime abandoned = QDateTime::currentDateTime().addSecs(-120);
    for (const QFileInfo &left :
         folder.entryInfoList({target.fileName() + QLatin1String(temporaryMark) + u'*'}, QDir::Files | QDir::Hidden)) {
        if (left.lastModified() < abandoned)
            folder.remove(left.fileName());
    }

    struct stat old
    {
    };
    const QByteArray targetName = QFile::encodeName(m_target);
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temporary =
            m_target + QLatin1String(temporaryMark) + QString::number(QRandomGenerator::global()->generate(), 16);
        const QByteArray name = QFile::encodeName(m_temporary);
        do {
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    // The replacement keeps the access rights of the file it replaces.
    if (replacing)
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool ReplacingFile::drain()
{
    if (m_buffer.isEmpty())
        return true;
    const int error = writeFully(m_fd, m_buffer.constData(), m_buffer.size(), QString());
    m_buffer.clear();
    return error == 0 || fail(error);
}

bool ReplacingFile::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return false;
    if (const int fault = FileAccess::writeFault(m_target))
        return fail(fault);
    m_buffer.append(data, size);
    return m_buffer.size() < bufferSize || drain();
}

bool ReplacingFile::commit()
{
    if (m_fd < 0 || !drain())
        return false;
    if (const int error = syncDescriptor(m_fd))
        return fail(error);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    syncFolderOf(m_target);
    return true;
}

void ReplacingFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
    m_buffer.clear();
}

} // namespace platform
