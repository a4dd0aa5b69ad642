#include "runner/output/ByVariableFiles.h"

#include "runner/output/DataFileSupport.h"
#include "runner/output/DataFolderLock.h"
#include "runner/output/SavAndVertical.h"
#include "runner/output/SyntaxText.h"

#include "runner/engine/NumberRules.h"

#include <QDir>

#include <cmath>

using namespace Qt::StringLiterals;

namespace runner::output {

using platform::FileAccess;
using namespace datafiles;

namespace {

QString typeCode(const DataColumn &c)
{
    const QChar value = !c.WriteData ? u'X' : c.TextFlag == DataColumn::Number ? u'N' : u'T';
    return QString(value) + (c.WriteRT ? u'R' : u'X');
}

qint32 missingTime(const QString &missingValueCode)
{
    bool ok = false;
    const double value = missingValueCode.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return 0;
    return qint32(engine::NumberRules::RoundHalfEven(value));
}

QString stemOf(const DataSession &session)
{
    return session.ExperimentTitle + StationSuffix(session.StationCode);
}

QString syntaxOpening(const DataSession &session, const QString &folder, const QString &stem)
{
    SyntaxText s;
    const QString dataText = folder + QDir::separator() + stem + u".txt"_s;
    s.line(u"* This file may be used to read the data in '"_s + dataText + u"'."_s);
    s.line(u"* Run this code in SPSS-PC and you can immediately begin analyses."_s);
    s.line(u"*."_s);
    s.line(u"* This data file is organized by variable name. Data for all variables are written"_s);
    s.line(u"* here and the order is alphabetical. Variable names which are identical in different"_s);
    s.line(u"* questionnaires in different conditions are assumed to be the same variable and will"_s);
    s.line(u"* located in the same column in this data file.  A missing value (e.g., 99) will be"_s);
    s.line(u"* assigned if a subject did not receive the variable in his or her condition.  To analyze"_s);
    s.line(u"* the data organized by questionnaire rather than by variable name, use the file:"_s);
    s.line(u"* "_s + QDir::toNativeSeparators(ByQuestionnaireFolder(session.DataRoot)) + QDir::separator() + stem +
           u".sps."_s);
    s.namingNotes();
    s.line(u"* ."_s);
    s.line(u"* Be sure no variable names begin with a number."_s);
    s.line(u"*."_s);
    s.formattingNotes();
    s.dataListOpening(dataText);
    return s.text();
}

// Items in groups of four at columns 5, 25, 45 and 65; the fourth ends its
// line unless it belongs to the list's last entry.
class ItemWriter
{
public:
    explicit ItemWriter(SyntaxText &text) : m_text(text) {}
    void startGroup() { m_k = 0; }
    void place(const QString &item, bool lastEntry)
    {
        ++m_k;
        m_text.placeAt(5 + 20 * (m_k - 1), item);
        if (m_k == 4) {
            if (!lastEntry)
                m_text.endLine();
            m_k = 0;
        }
    }

private:
    SyntaxText &m_text;
    int m_k = 0;
};

} // namespace

VariableList ColumnEntries(const DataSession &session)
{
    const DataLayout &layout = *session.Layout;
    VariableList entries;
    for (int q = 1; q <= session.QuestionnaireCount(); ++q) {
        for (int item = 1; item <= layout.ItemsPerQuestionnaire(q); ++item) {
            for (int col = 1; col <= qint16(layout.ColumnsPerItem(q, item)); ++col) {
                const DataColumn &c = layout.column(q, item, col);
                VariableEntry e;
                e.TypeCode = typeCode(c);
                e.Name = c.ColumnName;
                e.Value = session.Answers->answer(q, item, col);
                e.RT = session.Answers->responseTime(q, item, col);
                e.HasValue = !IsEmptyAnswer(e.Value);
                e.HasRT = e.RT != 0;
                entries.append(e);
            }
        }
    }
    // The exchange sort decides the order inside a run of equal names, and
    // which duplicate's answer is kept depends on it: kept exactly.
    const qsizetype n = entries.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            if (QString::compare(entries[i].Name, entries[j].Name, Qt::CaseSensitive) > 0)
                entries.swapItemsAt(i, j);
    return entries;
}

VariableList MergeColumns(const VariableList &sorted, const QString &missingValueCode)
{
    VariableList list;
    for (qsizetype start = 0; start < sorted.size();) {
        qsizetype end = start;
        QVariant value;
        qint32 time = 0;
        while (end < sorted.size() && sorted[end].Name == sorted[start].Name) {
            if (sorted[end].HasValue)
                value = sorted[end].Value;
            if (sorted[end].HasRT)
                time = sorted[end].RT;
            ++end;
        }
        VariableEntry merged;
        merged.Name = sorted[start].Name;
        merged.Value = IsEmptyAnswer(value) ? QVariant(missingValueCode) : value;
        merged.RT = time != 0 ? time : missingTime(missingValueCode);
        merged.TypeCode = sorted[end - 1].TypeCode;
        list.append(merged);
        start = end;
    }
    return list;
}

void WriteVariableSyntax(const DataSession &session, const VariableList &list, WriteFailures &failures)
{
    const QString stem = stemOf(session);
    const QString csvName = stem + u".csv"_s;
    const QString spsName = stem + u".sps"_s;

    AppendFile csv;
    if (csv.open(csvName) == FileAccess::Result::Refused) {
        ShowInUse(csvName);
        return;
    }
    csv.discard();
    const bool needHeader = HoldsNoLine(csvName);
    csv.open(csvName); // any other failure only leaves this file out
    const bool spsWritable = CheckWritable(spsName) == FileAccess::Result::Ok;

    SyntaxText sps;
    sps.write(syntaxOpening(session, CurrentFolder(), stem));
    ItemWriter items(sps);
    for (const QString &identification :
         {u"Subject (A25)"_s, u"Cond (A25)"_s, u"Exper (A50)"_s, u"Inifile (A25)"_s, u"Date (A25)"_s, u"Time (A25)"_s})
        items.place(identification, false);
    sps.endLine();

    if (needHeader)
        csv.write(u"Subject,Cond,Exper,Inifile,Date,Time"_s);
    items.startGroup();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const VariableEntry &e = list[i];
        if (!e.writesValue())
            continue;
        const QString name = e.Name.trimmed();
        items.place(SyntaxText::name(name) + (e.isText() ? u" (A50) "_s : u" * "_s), i == list.size() - 1);
        if (needHeader)
            csv.write(u","_s + name);
    }
    items.startGroup();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const VariableEntry &e = list[i];
        if (!e.writesRT())
            continue;
        const QString name = e.Name.trimmed();
        items.place(u"t"_s + SyntaxText::name(name) + u" * "_s, i == list.size() - 1);
        if (needHeader)
            csv.write(u",t"_s + name);
    }
    sps.closing();
    if (spsWritable)
        ReplaceFile(spsName, sps.text(), failures);

    if (needHeader || !EndsWithLineBreak(csvName))
        csv.write(u"\r\n"_s);
    csv.close(failures);
}

void WriteVariableSyntax(const DataSession &session, const VariableList &list)
{
    WriteFailures failures;
    WriteVariableSyntax(session, list, failures);
    failures.show();
}

VariableList WriteDataByVariable(const DataSession &session)
{
    EnterFolder(ByVariableFolder(session.DataRoot), true);
    const DataFolderLock lock(session.DataRoot, session.ExperimentTitle);
    const VariableList list = MergeColumns(ColumnEntries(session), session.MissingValueCode);
    const QString stem = stemOf(session);

    WriteFailures failures;
    WriteVariableSyntax(session, list, failures);
    WriteSavAndVertical(session, list, stem + u".sav"_s, failures);

    const QString txtName = stem + u".txt"_s;
    const QString csvName = stem + u".csv"_s;
    AppendFile txt;
    if (txt.open(txtName) == FileAccess::Result::Refused) {
        ShowInUse(txtName);
        failures.show();
        return list;
    }
    AppendFile csv;
    if (csv.open(csvName) == FileAccess::Result::Refused) {
        ShowInUse(csvName);
        txt.discard();
        failures.show();
        return list;
    }

    txt.write(QuotedIdentification(session) + u"\r\n"_s);
    if (!EndsWithLineBreak(csvName))
        csv.write(u"\r\n"_s);
    csv.write(CsvIdentification(session));

    QStringList values;
    for (const VariableEntry &e : list) {
        if (!e.writesValue())
            continue;
        const QString text = AnswerText(e.Value);
        if (e.isText()) {
            const QString defused = Defused(text);
            values.append(u"'"_s + defused + u"'"_s);
            csv.write(u","_s + defused);
        } else {
            values.append(SpssNumberValue(text));
            csv.write(u","_s + CsvNumberField(text));
        }
    }
    txt.write(values.join(u',') + u"\r\n"_s);

    QStringList times;
    for (const VariableEntry &e : list) {
        if (!e.writesRT())
            continue;
        times.append(QString::number(e.RT));
        csv.write(u","_s + QString::number(e.RT));
    }
    if (!times.isEmpty())
        txt.write(times.join(u',') + u"\r\n"_s);

    txt.close(failures);
    csv.close(failures);
    failures.show();
    return list;
}

} // namespace runner::output
