#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

namespace platform {

// Opening the data files that a session appends to. The one failure the
// system tells apart is a file that the system refuses to open because
// another program holds it (permission denied, busy, read-only); every
// other failure is just a failure.
class FileAccess
{
public:
    enum class Mode { Read, Append, ReadWrite };
    enum class Result { Ok, Refused, Failed };

    // Append and ReadWrite create a missing file; ReadWrite never truncates.
    static Result open(QFile &file, const QString &path, Mode mode);

    // Writes all bytes, flushes them to the disk and closes the file. An
    // append that fails part way (a full disk) is cut back to the length the
    // file had, so the file holds either all of the bytes or none of them.
    // reason, when given, receives the system's text of the failure.
    static bool writeAndClose(QFile &file, const QByteArray &bytes, QString *reason = nullptr);
    // Pushes what the file holds so far to the disk.
    static bool syncToDisk(QFile &file);

    // Replaces a whole file: the bytes go to a new file beside it, which
    // takes the old one's place only once every write and the sync to the
    // disk succeeded. On failure the old file is as it was.
    static bool replaceWith(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

    // Tests make writes fail as a full or failing disk does. The hook gets
    // the absolute path of the file written (for a replacement, the file it
    // replaces) before each write; a non-zero errno (ENOSPC, EIO) makes that
    // write fail.
    using WriteFault = std::function<int(const QString &absolutePath)>;
    static void setWriteFault(WriteFault fault); // empty: no fault
    // Consulted by writers outside this file that stream through ReplacingFile.
    static int writeFault(const QString &absolutePath);

    // Tests make the system refuse chosen files. The hook gets the absolute
    // path; returning true refuses the open as another program would.
    using RefusalHook = std::function<bool(const QString &absolutePath, Mode mode)>;
    static void setRefusalHook(RefusalHook hook); // empty: no refusal
};

// A file written in pieces that replaces another only when complete: the
// pieces go to a new file in the same folder, and commit() syncs it and
// renames it over the target. Until then, and after any failure, the
// target is untouched; a writer that gives up (or is killed) leaves at most
// a temporary file that the next writer of that target removes.
class ReplacingFile
{
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    bool open(const QString &path);
    bool write(const char *data, qint64 size);
    bool commit();
    void cancel();
    // The system's text of the first failure.
    QString errorString() const { return m_error; }

private:
    bool fail(int error);
    bool drain();

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_buffer;
    QString m_error;
};

// Installs a refusal hook for the lifetime of the object (tests).
class ScopedFileRefusal
{
public:
    explicit ScopedFileRefusal(FileAccess::RefusalHook hook) { FileAccess::setRefusalHook(std::move(hook)); }
    ~ScopedFileRefusal() { FileAccess::setRefusalHook({}); }
    ScopedFileRefusal(const ScopedFileRefusal &) = delete;
    ScopedFileRefusal &operator=(const ScopedFileRefusal &) = delete;
};

// Installs a write fault for the lifetime of the object (tests).
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(FileAccess::WriteFault fault) { FileAccess::setWriteFault(std::move(fault)); }
    ~ScopedWriteFault() { FileAccess::setWriteFault({}); }
    ScopedWriteFault(const ScopedWriteFault &) = delete;
    ScopedWriteFault &operator=(const ScopedWriteFault &) = delete;
};

} // namespace platform
