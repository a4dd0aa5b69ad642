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

    // Writes all bytes, flushes them to the disk and closes the file.
    static bool writeAndClose(QFile &file, const QByteArray &bytes);
    // Pushes what the file holds so far to the disk.
    static bool syncToDisk(QFile &file);

    // Tests make the system refuse chosen files. The hook gets the absolute
    // path; returning true refuses the open as another program would.
    using RefusalHook = std::function<bool(const QString &absolutePath, Mode mode)>;
    static void setRefusalHook(RefusalHook hook); // empty: no refusal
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

} // namespace platform
