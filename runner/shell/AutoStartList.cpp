#include "runner/shell/AutoStartList.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"
#include "runner/engine/SessionCodes.h"
#include "runner/engine/SessionIdentity.h"

#include <QFile>
#include <QFileInfo>

namespace runner::shell {

using platform::DialogService;
using platform::PathHelper;
namespace Msg = platform::Msg;

namespace {

constexpr int YesNoQuestion = int(Msg::YesNo) + int(Msg::Question);

// The leading number of a text, blanks skipped; 0 when it has none.
double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char('.')))
        ++end;
    for (; end > 0; --end) {
        bool ok = false;
        const double value = t.left(end).toDouble(&ok);
        if (ok)
            return value;
    }
    return 0;
}

bool isZeroNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value == 0;
}

// The subject as the list used to be compared: an unquoted number reads as that number.
QString numericForm(const QString &subject)
{
    bool ok = false;
    const double value = subject.toDouble(&ok);
    return ok ? QString::number(value, 'g', 15) : subject;
}

// Quoted where the list input would read it otherwise: a comma would split
// it, blanks around it would be trimmed (and a condition "B* " read back as a
// used "B*"). An item read from the file never holds a quote and a comma.
QString writtenItem(const QString &item)
{
    if (item.contains(QLatin1Char(',')) || item != item.trimmed())
        return QLatin1Char('"') + item + QLatin1Char('"');
    return item;
}

} // namespace

QStringList AutoStartList::splitItems(const QString &line)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        // Every blank that an unquoted item loses, so that an item never
        // begins with a quote that it would be read back as opening.
        while (i < n && line[i].isSpace())
            ++i;
        QString item;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            item = line.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && line[i] != QLatin1Char(','))
                ++i;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            item = line.mid(i, comma < 0 ? -1 : comma - i).trimmed();
            i = comma < 0 ? n : comma;
        }
        items.append(item);
        if (i >= n)
            break;
        ++i; // past the comma
    }
    return items;
}

AutoStartList AutoStartList::parse(const QStringList &lines)
{
    AutoStartList list;
    int first = 0;
    while (first < lines.size() && lines[first].trimmed().isEmpty())
        ++first;
    if (first < lines.size() &&
        splitItems(lines[first]).value(0).trimmed().toLower() == QLatin1String("select subject")) {
        list.form = Form::SelectSubject;
        ++first;
    }
    for (int i = first; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const QStringList items = splitItems(lines[i]);
        if (items.size() != 2) {
            list.error = QStringLiteral("Line %1 of the autostart file is not a subject ID and a condition "
                                        "separated by a comma:\n\n%2\n\nPlease correct the file. The codes "
                                        "can be entered by hand for this session.")
                             .arg(i + 1)
                             .arg(lines[i]);
            list.pairs.clear();
            return list;
        }
        if (!engine::SessionCodes::Refusal(items[0], items[1]).isEmpty()) {
            list.error = QStringLiteral("Line %1 of the autostart file holds a subject ID or a condition with a "
                                        "tab or another control character, which would split the rows of the "
                                        "data files. Please correct the file. The codes can be entered by hand "
                                        "for this session.")
                             .arg(i + 1);
            list.pairs.clear();
            return list;
        }
        Pair pair{items[0], items[1]};
        if (list.form == Form::Sequential &&
            (pair.condition.isEmpty() || pair.subject.isEmpty() || isZeroNumber(pair.subject)))
            continue;
        list.pairs.append(pair);
    }
    return list;
}

int AutoStartList::firstUnused() const
{
    for (int i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].used())
            return i;
    }
    return -1;
}

QStringList AutoStartList::toLines(int chosen) const
{
    QStringList lines;
    for (int i = 0; i < pairs.size(); ++i) {
        QString condition = pairs[i].condition;
        if (i == chosen)
            condition += QLatin1Char('*');
        lines.append(writtenItem(pairs[i].subject) + QLatin1Char(',') + writtenItem(condition));
    }
    lines.append(QString());
    return lines;
}

QString AutoStartList::listFile(const QString &folder)
{
    return PathHelper::resolve(PathHelper::join(folder, QStringLiteral("autostart.txt")));
}

QString AutoStartList::oldListFile(const QString &folder)
{
    return PathHelper::resolve(PathHelper::join(folder, QStringLiteral("autostart_old.txt")));
}

bool AutoStartList::copyReplacing(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return platform::FileAccess::replaceWith(to, source.readAll());
}

bool AutoStartList::restoreOldList(const QString &folder)
{
    const QString old = oldListFile(folder);
    if (!QFileInfo::exists(old))
        return false;
    return copyReplacing(old, listFile(folder));
}

bool AutoStartList::CheckAutoStart(const QString &folder, bool autoStartContinue, engine::SessionIdentity &identity,
                                   bool &verifySubjectId)
{
    DialogService &dialogs = DialogService::instance();
    verifySubjectId = PathHelper::exists(PathHelper::join(folder, QStringLiteral("verifysubject.txt")));

    const QString file = listFile(folder);
    QStringList lines;
    if (!QFileInfo::exists(file) || !platform::TextCodec::readLines(file, lines))
        return false;
    if (!autoStartContinue && dialogs.MsgBox(QStringLiteral("Use autostart file?"), YesNoQuestion) != Msg::Yes)
        return false;

    const AutoStartList list = parse(lines);
    if (!list.error.isEmpty()) {
        dialogs.MsgBox(list.error, Msg::Exclamation, QStringLiteral("Autostart file"));
        return false;
    }

    if (list.form == Form::SelectSubject) {
        identity.SubjectId = QStringLiteral("0");
        identity.ConditionCode.clear();
        while (true) {
            const QString answer =
                dialogs.InputBox(QStringLiteral("Please enter your participant number and then press enter"),
                                 QStringLiteral("Enter Your ID"));
            if (leadingNumber(answer) == 0)
                return false;
            const QString id = answer.trimmed();
            bool found = false;
            for (const Pair &pair : list.pairs) {
                const QString subject = pair.subject.trimmed();
                if (subject == id || numericForm(subject) == id) {
                    identity.SubjectId = id;
                    identity.ConditionCode = pair.condition;
                    found = true;
                }
            }
            if (found && !identity.ConditionCode.isEmpty())
                return true;
            if (dialogs.MsgBox(QStringLiteral("This ID does not seem to appear in the autostart file.  "
                                              "Choose another?"),
                               YesNoQuestion) != Msg::Yes)
                return found;
        }
    }

    const int chosen = list.firstUnused();
    if (chosen < 0) {
        dialogs.MsgBox(QStringLiteral("The autostart list has been completed."), Msg::Information);
        return false;
    }
    identity.SubjectId = list.pairs[chosen].subject;
    identity.ConditionCode = list.pairs[chosen].condition;

    // Keep the previous state so that a session ended early can give its pair back.
    const QString old = PathHelper::join(folder, QStringLiteral("autostart_old.txt"));
    const bool saved = copyReplacing(file, QFileInfo::exists(oldListFile(folder)) ? oldListFile(folder) : old);
    if (!saved || !platform::TextCodec::writeLines(file, list.toLines(chosen))) {
        dialogs.MsgBox(QStringLiteral("The autostart file could not be updated, so subject %1 is not marked "
                                      "as used there. Check that the file is not read-only before the next "
                                      "session.")
                           .arg(identity.SubjectId),
                       Msg::Exclamation);
    }
    return true;
}

} // namespace runner::shell
