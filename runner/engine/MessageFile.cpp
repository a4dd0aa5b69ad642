#include "runner/engine/MessageFile.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/RoutineError.h"

namespace runner::engine {

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

bool MessageFile::readField(QString &field)
{
    const qsizetype size = m_text.size();
    qsizetype pos = m_pos;
    while (pos < size && (m_text.at(pos) == u' ' || m_text.at(pos) == u'\t'))
        ++pos;
    if (pos >= size) {
        m_pos = size;
        return false;
    }

    QString value;
    if (m_text.at(pos) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', pos + 1);
        const qsizetype end = close < 0 ? size : close;
        value = m_text.mid(pos + 1, end - pos - 1);
        pos = close < 0 ? size : close + 1;
        // Anything between the closing quote and the delimiter is not part of the field.
        while (pos < size && m_text.at(pos) != u',' && !isLineEnd(m_text.at(pos)))
            ++pos;
    } else {
        const qsizetype start = pos;
        while (pos < size && m_text.at(pos) != u',' && !isLineEnd(m_text.at(pos)))
            ++pos;
        value = m_text.mid(start, pos - start);
    }

    if (pos < size) {
        if (m_text.at(pos) == u',') {
            ++pos;
        } else if (m_text.at(pos) == u'\r') {
            ++pos;
            if (pos < size && m_text.at(pos) == u'\n')
                ++pos;
        } else {
            ++pos;
        }
    }
    m_pos = pos;
    field = value;
    return true;
}

MessageFileResult ApplyMessageFile(const QString &text, bool requireEndRecord, QString *table)
{
    MessageFileResult result;
    MessageFile file(text);
    QString code;
    QString message;
    QString comment;
    for (;;) {
        const bool codeRead = file.readField(code);
        // A failed read leaves the last code in place, so an empty file ends
        // at once while a file without its end record goes on past its end.
        if (code.trimmed().isEmpty())
            break;
        if (!codeRead) {
            // The base file's only end mark is the blank-code record: past the
            // end every read fails and the last record would be stored again
            // and again until the record limit.
            result.limitReached = requireEndRecord;
            break;
        }
        const bool messageRead = file.readField(message);
        file.readField(comment);
        // A code without its text at the very end stores nothing rather than
        // the text of the record before it.
        if (messageRead) {
            try {
                const double slot = NumberRules::RoundHalfEven(NumberRules::LeadingNumber(code) - 100);
                if (slot >= 1 && slot <= 25)
                    table[int(slot) - 1] = message;
            } catch (const RoutineError &) {
                // A code that is no number of range is skipped like any other bad code.
            }
        }
        if (++result.records > 1000) {
            result.limitReached = true;
            break;
        }
    }
    return result;
}

} // namespace runner::engine
