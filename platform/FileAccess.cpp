#include "platform/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

FileAccess::RefusalHook &refusalHook()
{
    static FileAccess::RefusalHook hook;
    return hook;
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

bool FileAccess::writeAndClose(QFile &file, const QByteArray &bytes)
{
    const bool written = file.write(bytes) == bytes.size();
    const bool synced = syncToDisk(file);
    file.close();
    return written && synced;
}

void FileAccess::setRefusalHook(RefusalHook hook)
{
    refusalHook() = std::move(hook);
}

} // namespace platform
