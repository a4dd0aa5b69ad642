#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace runner::items {

// "probes.csv": the probes of the secondary task, in numbered sets. The
// runner's probe task and the probe server read it alike.
struct ProbeRecord
{
    QString Name;
    QString Kind; // "tone", "image", "ttl" (lower case)
    qint32 OnsetMin = 0;
    qint32 OnsetMax = 0;
    QList<qint16> Keys;     // keyboard codes: listed 1 to 10 are the digit keys, raised by 1
    QStringList Parameters; // parameters 1 to 5 as read

    double parameter(int n) const;
    // Parameter n as a whole number (halves to even), held to [low, high]: a
    // value the reader let through must not overflow where it is used.
    qint32 wholeParameter(int n, qint32 low, qint32 high) const;
    QString parameterText(int n) const { return Parameters.value(n - 1); }
    // Parameter 4 when above 0, else 3000 ms.
    qint32 responseWindow() const;
};

struct ProbeSet
{
    qint32 Number = 0;
    QList<ProbeRecord> Probes;
};

struct ProbeResult
{
    QString Name;
    qint32 OnsetTime = 0;
    qint16 Key = 0;
    qint32 ResponseTime = 0;
};

struct ProbeFileMessage
{
    QString text;
    QString title;
};

// A record that breaks the file's rules: a set number that is not a whole
// number from 1 to 32767, a stimulus parameter, onset or key that is not a
// number, a sixth parameter, an empty key list, a key outside the keyboard's
// codes 0 to 255, or a last record cut short. The record is still read as the
// runner's probe task reads it (a text that is not a number counts as its
// leading number, an empty key list times out); the probe server refuses the
// file.
struct ProbeFileProblem
{
    int Record = 0; // 1 for the first record after the heading
    int Line = 0;   // the file's line on which the record starts
    QString Text;   // "record 3 (line 4): the earliest onset 'abc' is not a number"
};

struct ProbeFileContent
{
    QList<ProbeSet> Sets;             // indexed by set number, from 0 to the highest read
    QList<ProbeResult> Results;       // one per distinct name, sorted by SortProbes
    QList<ProbeFileMessage> Messages; // to show, in file order
    QList<ProbeFileProblem> Problems; // at most one per record, in file order
    bool HasTtl = false;

    const ProbeSet *set(int number) const;
};

class ProbeFile
{
public:
    // False when the file cannot be opened.
    static bool read(const QString &path, ProbeFileContent &content);
    static ProbeFileContent parse(const QString &text);

    // The fields of the text after its heading line: separated by commas
    // and line ends, a field holding commas enclosed in double quotes. A line
    // end right after a comma ends an empty field; empty lines hold none.
    static QStringList fields(const QString &text);

    // The onset delay: OnsetMin, or a whole number from OnsetMin + 1 to
    // OnsetMax for the random value r in [0, 1).
    static qint32 OnsetDelay(const ProbeRecord &probe, double r);
    // By name, in ascending order of character codes.
    static void SortProbes(QList<ProbeResult> &results);
    // The key stored for a pressed keyboard code: the digit keys 1 to 9 and
    // 0 (codes 2 to 11) as their listed numbers 1 to 10.
    static qint16 StoredKey(qint16 code);
    // The probe file's path as the data file's "Folder" holds it.
    static QString FolderText(const QString &path);
};

} // namespace runner::items
