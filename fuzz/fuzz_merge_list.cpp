// Fuzz target for the merge tool: a list file and the two data files it may
// name ("1" and "2"; the merge goes to "out.csv"), separated by NUL bytes,
// then a byte of flags (bit 0: keep every header; bit 1: repeat file 1 past
// the reader's block size). The files read must come through unchanged, and
// the merge holds their non-blank lines, each ended by CR LF.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "utilities/merge/MergeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace conflura;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a data file as the lab machines wrote them: ended by CR or CR LF.
QList<QByteArray> crLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', at);
        if (cr < 0) {
            lines << bytes.mid(at);
            break;
        }
        lines << bytes.mid(at, cr - at);
        at = cr + 1;
        if (at < bytes.size() && bytes.at(at) == '\n')
            ++at;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_merge_XXXXXX")
                                                                       : QDir::tempPath() + u"/fuzz_merge_XXXXXX");
    FuzzInput input(data, size);
    const QByteArray list = input.bytes();
    // Entries name files of the merge's own folder only: a path could name
    // any file of the machine (or a device that never ends).
    if (list.contains('/') || list.contains('\\'))
        return -1;
    QByteArray one = input.bytes();
    const QByteArray two = input.bytes();
    const std::uint8_t flags = input.byte();
    if ((flags & 2) && !one.isEmpty()) {
        const QByteArray piece = one;
        while (one.size() < 70000)
            one += piece;
    }
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    write(dir.filePath(QStringLiteral("list.txt")), list);
    write(dir.filePath(QStringLiteral("1")), one);
    write(dir.filePath(QStringLiteral("2")), two);

    // The entries name files of the folder the tool runs in; the fuzzer's
    // own paths are relative to the folder it was started in.
    const QString started = QDir::currentPath();
    QDir::setCurrent(dir.path());
    int messages = 0;
    const MergeOutcome outcome =
        mergeFiles(dir.filePath(QStringLiteral("list.txt")), dir.filePath(QStringLiteral("out.csv")), flags & 1,
                   [&messages](const QString &) { ++messages; });
    QDir::setCurrent(started);
    FUZZ_CHECK(contents(dir.filePath(QStringLiteral("1"))) == one);
    FUZZ_CHECK(contents(dir.filePath(QStringLiteral("2"))) == two);
    FUZZ_CHECK(contents(dir.filePath(QStringLiteral("list.txt"))) == list);
    if (!outcome.written) {
        FUZZ_CHECK(!outcome.error.isEmpty() && messages > 0);
        return 0;
    }
    const QByteArray merged = contents(dir.filePath(QStringLiteral("out.csv")));
    FUZZ_CHECK(merged.isEmpty() || merged.endsWith("\r\n"));
    for (const QByteArray &line : crLines(merged))
        FUZZ_CHECK(!isBlankLine(line));

    // A list naming only the two files: their lines in order, each file
    // after the first without its header unless headers are kept.
    QByteArray expected;
    int files = 0;
    for (const QByteArray &entry : crLines(list)) {
        if (isBlankLine(entry))
            continue;
        if (entry != "1" && entry != "2")
            return 0;
        QList<QByteArray> lines = crLines(entry == "1" ? one : two);
        if (!(flags & 1) && files++ > 0 && !lines.isEmpty())
            lines.removeFirst();
        int blanks = 0;
        for (const QByteArray &line : lines) {
            if (isBlankLine(line)) {
                if (++blanks > 10000)
                    break;
                continue;
            }
            expected += line + "\r\n";
        }
    }
    FUZZ_CHECK(merged == expected);
    return 0;
}
