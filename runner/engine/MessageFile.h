#pragma once

#include <QString>
#include <QStringList>

namespace runner::engine {

// Reader of the message files' delimited records (code, text, comment).
// Fields are separated by commas or line ends; blanks before a field are
// skipped; a field in double quotes may hold commas and loses its quotes;
// an unquoted field ends at the next comma or line end. Reading past the
// end fails and leaves the caller's fields as they were, as the system's
// record input does.
class MessageFile
{
public:
    explicit MessageFile(const QString &text) : m_text(text) {}

    // Reads the next field into field. Returns false (field unchanged) at the
    // end of the text.
    bool readField(QString &field);
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// One message file's effect on the message table, as LoadMessages applies it.
struct MessageFileResult
{
    int records = 0;           // records stored or skipped
    bool limitReached = false; // more than 1000 records: the "Loop<n> limit reached" error
};

// Reads the records of one message file's text into table (slots 0..24 for
// codes 101..125). requireEndRecord: the base file's only end mark is a
// record whose code is blank; reading past its end repeats the last record
// until the limit. Substitute files also end at the end of the text.
MessageFileResult ApplyMessageFile(const QString &text, bool requireEndRecord, QString *table);

} // namespace runner::engine
