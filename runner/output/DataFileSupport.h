#pragma once

#include "runner/output/DataSession.h"

#include "platform/FileAccess.h"
#include "runner/engine/TextFunctions.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What every data writer of a session shares: the file stem, the date and
// time of a record, the text of an answer, the folders and the "in use"
// message. Plain functions; the writers are the modules that use them.
namespace runner::output::datafiles {

// ExperimentTitle without its last four characters, blanks turned into "_".
QString StemBase(const QString &experimentTitle);
// The station code as the file names carry it: its surrounding blanks removed.
QString StationSuffix(const QString &stationCode);

// The moment a record is written. Tests fix it.
QDateTime Now();
void setNow(std::function<QDateTime()> now); // empty: the real clock
QString DateText(const QDateTime &moment);   // the short date of the locale, trailing blanks removed
QString TimeText(const QDateTime &moment);   // hh:mm:ss, 24-hour clock

// The six values that open every record: subject, condition, experiment,
// preference file, date and time (taken now), joined by the separator.
QString Identification(const DataSession &session, const QString &separator);

// The same values as a row of a comma-separated file opens: each value's
// commas become blanks (CsvField), so that the row keeps its header's columns.
QString CsvIdentification(const DataSession &session);

// The same values each in single quotes, as the SPSS data texts open a
// session. A quote inside a value (a subject "O'Brien", a folder "Bob's
// study") would end the quoted value early and shift every later value of
// the file for SPSS, so it becomes a double quote, as in text answers.
// The essay files put a blank after each comma.
QString QuotedIdentification(const DataSession &session, const QString &separator = QStringLiteral(","));

// A stored answer as text: numbers in plain decimal with the locale's
// decimal separator, texts unchanged, nothing for an absent answer.
QString AnswerText(const QVariant &answer);
// Nothing stored, or an empty text. A stored 0 is an answer.
bool IsEmptyAnswer(const QVariant &answer);
// The replacements made in a text answer before it is written: every "'"
// becomes a double quote and every "," a blank.
QString Defused(const QString &text);

// The data files are lines of text: every line break, tab or other control
// character of a value becomes a blank, so that no value can split its row.
using engine::OneLine;

// A number column's answer that is not a plain number ("1,5", "25 years")
// must not shift the columns after it: in a comma-separated file its commas
// become blanks; in an SPSS data text it is written as a quoted text, which
// SPSS reads as a missing number instead of as two values.
QString CsvNumberField(const QString &text);
QString SpssNumberValue(const QString &text);

// True when the file is empty or its last line is ended. A session start
// that could not end the last row (the file was held) must not let the next
// row run on into it.
bool EndsWithLineBreak(const QString &path);

// "Can't write data to <file>. File is currently open or in use by another program."
QString InUseMessage(const QString &fileName, bool fullStop = true);
void ShowInUse(const QString &fileName, bool fullStop = true);

QString ByQuestionnaireFolder(const QString &dataRoot);
QString ByVariableFolder(const QString &dataRoot);
// MakeAndEnterFolder: creates every missing level of the folder and, with
// stay, makes it the current folder (the data writers open their files by
// bare name and the end of the session relies on the folder they leave current).
bool EnterFolder(const QString &folder, bool stay);
// The current folder as the syntax files name it.
QString CurrentFolder();

// The data files of one writing step that could not be written (a full
// disk, an I/O error), each with the system's reason. They are told in one
// box, so that the experimenter learns which files lack the session.
class WriteFailures
{
public:
    void add(const QString &path, const QString &reason);
    bool isEmpty() const { return m_lines.isEmpty(); }
    QString message() const;
    void show(); // shows the box when anything failed, then forgets

private:
    QStringList m_lines;
};

// A data file opened for appending: the text is encoded in the system's
// character set and goes to the file in one write, on the disk before the
// file is closed, so that a kill or a full disk leaves the whole text or
// nothing of it.
class AppendFile
{
public:
    platform::FileAccess::Result open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void write(const QString &text) { m_text += text; }
    bool close(); // writes, flushes, closes; false when anything failed
    // As close(), telling a failure under the file's name.
    void close(WriteFailures &failures);
    const QString &errorString() const { return m_error; }
    void discard()
    {
        m_text.clear();
        m_file.close();
    }

private:
    QFile m_file;
    QString m_name;
    QString m_text;
    QString m_error;
};

// True when the file holds no line at all (an empty line counts as one).
bool HoldsNoLine(const QString &path);

// Replaces a whole file: refused when another program holds it; written to
// a new file that takes the old one's place only when complete.
platform::FileAccess::Result CheckWritable(const QString &path);
bool ReplaceFile(const QString &path, const QString &text, QString *reason = nullptr);
// As ReplaceFile, telling a failure under the file's name.
void ReplaceFile(const QString &path, const QString &text, WriteFailures &failures);

} // namespace runner::output::datafiles
