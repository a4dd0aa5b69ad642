#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace conflura {

// Reads lines as the data files were written on the lab machines: a line ends
// at CR or CR LF; a lone LF is part of the line. Reads in blocks, so a file
// of any size costs the same memory.
class CrLineReader
{
public:
    explicit CrLineReader(QFile &file) : m_file(file) {}
    // False at the end of the file (or on a read error, see failed()).
    bool readLine(QByteArray &line);
    bool failed() const { return m_failed; }

private:
    bool fill();
    QFile &m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_skipLf = false; // the last line ended at a CR that may pair with a LF
    bool m_eof = false;
    bool m_failed = false;
};

// Only the space character counts; a line of tabs is data.
bool isBlankLine(const QByteArray &line);

struct MergeOutcome
{
    bool written = false;   // the merged file is complete
    QString error;          // why no (complete) merged file was written
    QStringList missing;    // entries naming no file
    QStringList unreadable; // entries that exist but could not be read
    QStringList cutShort;   // files dropped after too many blank lines
    int filesMerged = 0;
};

// Joins the non-blank lines of the files named by the list file's lines (UTF-8), in
// order, into `output` (replaced). Without `includeHeaders` every file after
// the first one actually merged loses its first line. `notify` receives each
// message as it arises, in the order the user is to see them.
MergeOutcome mergeFiles(const QString &listFile, const QString &output, bool includeHeaders,
                        const std::function<void(const QString &)> &notify);

// The closing message: the merged file, and what was left out of it.
QString mergeSummary(const QString &output, const MergeOutcome &outcome);

} // namespace conflura
