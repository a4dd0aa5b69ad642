#pragma once

#include <QString>

namespace runner::output {

// The text of an SPSS syntax file as it is built: lines end with CR LF and
// items are placed at fixed columns (counted from 1). Placing an item at a
// column that the line has already reached starts a new line first, so a long
// item pushes the next one to the same column of the following line.
class SyntaxText
{
public:
    void line(const QString &text = {});
    void write(const QString &text);
    void placeAt(int column, const QString &text);
    void endLine();

    qsizetype lineLength() const { return m_text.size() - m_lineStart; }
    const QString &text() const { return m_text; }

    // The comment lines both syntax files share: on reaction-time and
    // multi-column names and on SPSS-friendly names (ending with "  name
    // exceeds 8 characters..."), and on the formatting, up to the empty line
    // before the data list.
    void namingNotes();
    void formattingNotes();
    // "data list file '<file>' free" and the "   /" that opens its variables.
    void dataListOpening(const QString &dataFile);
    // "." after the last variable, then the sample command and two empty lines.
    void closing();

    // A variable name as it may stand in a command: every character that an
    // SPSS name cannot hold becomes "_", so that no name from a document can
    // end the command or add one of its own.
    static QString name(const QString &name);
    // A path inside a quoted SPSS string, its quotes doubled.
    static QString quoted(const QString &text);

private:
    QString m_text;
    qsizetype m_lineStart = 0;
};

} // namespace runner::output
