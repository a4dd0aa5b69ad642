#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace runner::engine {
struct SessionIdentity;
} // namespace runner::engine

namespace runner::shell {

// The automatic start list "autostart.txt" of the experiment folder: one
// subject,condition pair per line, used pairs marked by a "*" after the
// condition; or, when its first line reads "select subject", a list in which
// the participant finds the condition by typing an ID.
class AutoStartList
{
public:
    struct Pair
    {
        QString subject;   // as written in the file ("007" stays "007")
        QString condition; // as written, with a trailing "*" when used
        bool used() const { return condition.endsWith(QLatin1Char('*')); }
    };
    enum class Form { Sequential, SelectSubject };

    Form form = Form::Sequential;
    QList<Pair> pairs;
    // Set when a line is not a subject and a condition: the whole list is then refused.
    QString error;

    static AutoStartList parse(const QStringList &lines);
    // The comma- or quote-delimited items of one line, as the system's list input reads them.
    static QStringList splitItems(const QString &line);

    int firstUnused() const; // index into pairs, -1 when every pair is used
    // The file's lines with pair `chosen` marked used, and the final empty line.
    QStringList toLines(int chosen) const;

    // Looks at "verifysubject.txt" and "autostart.txt" in `folder`, asks what
    // the list needs asked, fills the subject and condition of `identity` from
    // the list and marks the pair taken. True when the codes come from the list.
    static bool CheckAutoStart(const QString &folder, bool autoStartContinue, engine::SessionIdentity &identity,
                               bool &verifySubjectId);

    static QString listFile(const QString &folder);    // the existing start list, any letter case
    static QString oldListFile(const QString &folder); // "autostart_old.txt"
    // "autostart_old.txt" back over "autostart.txt", after a session that ended early.
    static bool restoreOldList(const QString &folder);

private:
    static bool copyReplacing(const QString &from, const QString &to);
};

} // namespace runner::shell
