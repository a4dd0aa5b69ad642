#include "utilities/merge/MergeFiles.h"

#include "platform/PathHelper.h"

#include <QFileInfo>
#include <QSaveFile>

namespace conflura {

namespace {

constexpr int MaxBlankLines = 10000;
constexpr qint64 BlockSize = 1 << 16;

QString quoted(const QStringList &paths)
{
    QStringList lines;
    for (const QString &path : paths)
        lines << QStringLiteral("'%1'").arg(path);
    return lines.join(QStringLiteral("\r\n"));
}

// The list names files as they were typed or dropped; a Windows-style path
// from an older list still finds its file here.
QString locate(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    const QString resolved = platform::PathHelper::resolve(path);
    return QFileInfo::exists(resolved) ? resolved : QString();
}

QString identity(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

} // namespace

bool CrLineReader::fill()
{
    if (m_eof)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray block = m_file.read(BlockSize);
    if (block.isEmpty()) {
        m_eof = true;
        if (m_file.error() != QFileDevice::NoError)
            m_failed = true;
        return false;
    }
    m_buffer.append(block);
    return true;
}

bool CrLineReader::readLine(QByteArray &line)
{
    line.clear();
    if (m_skipLf) {
        if (m_pos >= m_buffer.size())
            fill();
        if (m_pos < m_buffer.size() && m_buffer.at(m_pos) == '\n')
            ++m_pos;
        m_skipLf = false;
    }
    if (m_pos >= m_buffer.size() && !fill())
        return false;
    for (;;) {
        const qsizetype cr = m_buffer.indexOf('\r', m_pos);
        if (cr >= 0) {
            line.append(m_buffer.constData() + m_pos, cr - m_pos);
            m_pos = cr + 1;
            m_skipLf = true;
            return true;
        }
        line.append(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
        m_pos = m_buffer.size();
        if (!fill())
            return true; // the last line, without a line end
    }
}

bool isBlankLine(const QByteArray &line)
{
    for (const char c : line) {
        if (c != ' ')
            return false;
    }
    return true;
}

MergeOutcome mergeFiles(const QString &listFile, const QString &output, bool includeHeaders,
                        const std::function<void(const QString &)> &notify)
{
    MergeOutcome outcome;
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly)) {
        outcome.error = QStringLiteral("The list of files to merge could not be read.");
        notify(outcome.error);
        return outcome;
    }
    QStringList entries;
    {
        CrLineReader reader(list);
        QByteArray line;
        while (reader.readLine(line))
            entries << QString::fromUtf8(line);
    }

    // Replacing an input with the merge would destroy that input before it is read.
    const QString target = identity(output);
    for (const QString &entry : std::as_const(entries)) {
        if (isBlankLine(entry.toUtf8()))
            continue;
        const QString found = locate(entry);
        if (!found.isEmpty() && identity(found) == target) {
            outcome.error = QStringLiteral("The merge file '%1' is also one of the files to merge.  "
                                           "Choose another name for the merge file.")
                                .arg(output);
            notify(outcome.error);
            return outcome;
        }
    }

    // Written aside and put in place only when complete, so a failed merge
    // never leaves a torn file under the chosen name.
    QSaveFile merged(output);
    if (!merged.open(QIODevice::WriteOnly)) {
        outcome.error =
            QStringLiteral("The merge file '%1' could not be created: %2").arg(output, merged.errorString());
        notify(outcome.error);
        return outcome;
    }

    QByteArray line;
    for (const QString &entry : std::as_const(entries)) {
        if (isBlankLine(entry.toUtf8()))
            continue;
        const QString path = locate(entry);
        if (path.isEmpty()) {
            outcome.missing << entry;
            notify(QStringLiteral("The file '%1' could not be found.  The merge will be incomplete.").arg(entry));
            continue;
        }
        QFile in(path);
        if (QFileInfo(path).isDir() || !in.open(QIODevice::ReadOnly)) {
            outcome.unreadable << entry;
            notify(QStringLiteral("The file '%1' could not be read.  The merge will be incomplete.").arg(entry));
            continue;
        }
        CrLineReader reader(in);
        // The header stays with the first file that is really merged, even when
        // entries before it were blank or missing.
        if (!includeHeaders && outcome.filesMerged > 0)
            reader.readLine(line);
        ++outcome.filesMerged;
        int blanks = 0;
        while (reader.readLine(line)) {
            if (isBlankLine(line)) {
                if (++blanks > MaxBlankLines) {
                    outcome.cutShort << entry;
                    notify(QStringLiteral("There appears to be a problem with the file '%1'.").arg(entry));
                    break;
                }
                continue;
            }
            line.append("\r\n");
            if (merged.write(line) != line.size()) {
                merged.cancelWriting();
                break;
            }
        }
        if (reader.failed()) {
            outcome.unreadable << entry;
            notify(QStringLiteral("The file '%1' could not be read to its end.  The merge will be "
                                  "incomplete.")
                       .arg(entry));
        }
    }
    if (!merged.commit()) {
        outcome.error =
            QStringLiteral("The merge file '%1' could not be written: %2").arg(output, merged.errorString());
        notify(outcome.error);
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

QString mergeSummary(const QString &output, const MergeOutcome &outcome)
{
    QString text = QStringLiteral("Files have been merged and saved as ") + output;
    if (!outcome.missing.isEmpty())
        text += QStringLiteral("\r\n\r\nNot found, left out:\r\n") + quoted(outcome.missing);
    if (!outcome.unreadable.isEmpty())
        text += QStringLiteral("\r\n\r\nNot readable, left out in whole or in part:\r\n") + quoted(outcome.unreadable);
    if (!outcome.cutShort.isEmpty())
        text += QStringLiteral("\r\n\r\nCut off after 10000 blank lines:\r\n") + quoted(outcome.cutShort);
    return text;
}

} // namespace conflura
