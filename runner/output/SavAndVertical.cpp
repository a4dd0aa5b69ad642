#include "runner/output/SavAndVertical.h"

#include "runner/engine/NumberRules.h"
#include "runner/output/DataFileSupport.h"

#include "platform/Database.h"
#include "platform/PathHelper.h"

#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace runner::output {

using namespace datafiles;

namespace {

bool needsNumberedName(const QString &label)
{
    const QString name = label.trimmed();
    if (name.size() > 8 || name.isEmpty())
        return true;
    const ushort c = name.front().unicode();
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// mm/dd/yy with the locale's date separator; "/" where the locale's short
// date has none but blanks (the C locale's "4 Mar 2026"), so that the date
// stays one readable value.
QString savDate(const QDateTime &moment)
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QChar separator = u'/';
    for (QChar c : format) {
        if (!c.isLetter()) {
            if (!c.isSpace())
                separator = c;
            break;
        }
    }
    const QDate d = moment.date();
    auto two = [](int n) { return QString::number(n % 100).rightJustified(2, u'0'); };
    return two(d.month()) + separator + two(d.day()) + separator + two(d.year());
}

double numberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        // An answer's text: a number beyond a double's range is infinite,
        // which the file stores as missing.
        return engine::NumberRules::LeadingNumberOrInfinity(value.toString());
    }
}

} // namespace

SpssVariableList SpssCase(const DataSession &session, const VariableList &list)
{
    SpssVariableList spss;
    const QDateTime moment = Now();
    const std::pair<QString, QString> identification[6] = {
        {u"Subject"_s, session.SubjectId},    {u"Cond"_s, session.ConditionCode},
        {u"Exper"_s, session.ExperimentPath}, {u"IniFile"_s, session.LoadedPreferenceFile},
        {u"Date"_s, savDate(moment)},         {u"Time"_s, TimeText(moment)},
    };
    for (const auto &[name, value] : identification) {
        SpssVariable v;
        v.setName(name);
        v.Type = SpssVariable::String;
        v.StrValue = value;
        spss.append(v);
    }

    int counter = 0;
    auto add = [&](const QString &fullName, int type, const QVariant &value) {
        SpssVariable v;
        v.setName(fullName);
        // The whole name: with 25 characters two long names that differ only
        // at their ends would get the same label and their columns could not
        // be told apart.
        v.Label = fullName;
        v.Type = type;
        if (type == SpssVariable::Numeric)
            v.NumValue = numberOf(value);
        else
            v.StrValue = AnswerText(value);
        if (needsNumberedName(v.Label))
            v.Name = u"v"_s + u"%1"_s.arg(++counter, 4, 10, QChar(u'0'));
        spss.append(v);
    };
    for (const VariableEntry &e : list) {
        if (e.writesValue())
            add(e.Name.trimmed(), e.isText() ? SpssVariable::String : SpssVariable::Numeric, e.Value);
    }
    for (const VariableEntry &e : list) {
        if (e.writesRT())
            add(u"t"_s + e.Name.trimmed(), SpssVariable::Numeric, e.RT);
    }
    return spss;
}

int AppendVerticalRows(const DataSession &session, const VariableList &list)
{
    // The researcher's own file, found as Windows finds it: in any letter case.
    const QString path = platform::PathHelper::resolve(ByVariableFolder(session.DataRoot) + u"/vertical.mdb"_s);
    if (!QFileInfo(path).isFile() || list.isEmpty())
        return 0;
    int rows = 0;
    try {
        platform::Database db = platform::Database::open(path);
        const QString table = db.tableName(u"vertical"_s);
        const QStringList fields = db.fieldNames(table);
        auto field = [&](const QString &name) {
            for (const QString &f : fields)
                if (f.compare(name, Qt::CaseInsensitive) == 0)
                    return f;
            return QString();
        };
        const QString subject = field(u"subject"_s), condition = field(u"condition"_s), variable = field(u"variable"_s),
                      value = field(u"value"_s);
        db.beginTransaction();
        for (const VariableEntry &e : list) {
            QVariantMap row;
            auto set = [&](const QString &f, const QVariant &v) {
                if (!f.isEmpty())
                    row.insert(f, v);
            };
            if (e.writesValue()) {
                set(subject, session.SubjectId);
                set(condition, session.ConditionCode);
                set(variable, e.Name);
                set(value, e.Value);
            } else if (e.writesRT()) {
                set(subject, session.SubjectId);
                set(condition, session.ConditionCode);
                set(variable, QString(u"t"_s + e.Name));
                set(value, e.RT);
            } else {
                for (const QString &f : {subject, condition, variable, value})
                    set(f, u"?"_s);
            }
            try {
                db.addRow(table, row);
                ++rows;
            } catch (const platform::DatabaseError &) {
                // A record that cannot be saved is dropped; the others still go in.
            }
        }
        db.commit();
    } catch (const platform::DatabaseError &) {
        // No database, no table "vertical": nothing is written and nothing said.
    }
    return rows;
}

SpssAppendResult WriteSavAndVertical(const DataSession &session, const VariableList &list, const QString &savPath,
                                     WriteFailures &failures)
{
    QString reason;
    const SpssAppendResult result = AppendSpssCase(savPath, SpssCase(session, list), &reason);
    if (result == SpssAppendResult::Failed)
        failures.add(savPath, reason);
    AppendVerticalRows(session, list);
    return result;
}

} // namespace runner::output
