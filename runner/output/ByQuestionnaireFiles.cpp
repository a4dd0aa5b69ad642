#include "runner/output/ByQuestionnaireFiles.h"

#include "runner/engine/TextFunctions.h"
#include "runner/output/DataFileSupport.h"
#include "runner/output/DataFolderLock.h"
#include "runner/output/SyntaxText.h"

#include "platform/DialogService.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace runner::output {

using platform::FileAccess;
using namespace datafiles;

namespace {

QString syntaxOpening(const QString &folder, const QString &stem)
{
    SyntaxText s;
    const QString dataText = folder + QDir::separator() + stem + u".txt"_s;
    s.line(u"* This file may be used to read the data in '"_s + dataText + u"'."_s);
    s.line(u"* Run this code in SPSS-PC and you can immediately begin analyses."_s);
    s.line(u"*."_s);
    s.line(u"* This data file is organized by questionnaire name. Data for all questionnaires are written"_s);
    s.line(u"* here and the order of the questionnaires is alphabetical. Missing values (e.g., 99) are"_s);
    s.line(u"* assigned if a subject did not receive a questionnaire in his or her condition.  To analyze"_s);
    s.line(u"* the data organized by variable name rather than by questionnaire, use the file:"_s);
    s.line(u"* "_s + folder + QDir::separator() + stem + u" (by variable).sps."_s);
    s.namingNotes();
    s.line(u"*."_s);
    s.line(u"* Be sure no variable names begin with a number."_s);
    s.line(u"* Be sure that no two variable names are the same."_s);
    s.line(u"*."_s);
    s.formattingNotes();
    s.dataListOpening(dataText);
    s.placeAt(5, u"Subject (A25)"_s);
    s.placeAt(25, u"Cond (A25)"_s);
    s.placeAt(45, u"Exper (A50)"_s);
    s.placeAt(65, u"Inifile (A25)"_s);
    s.endLine();
    s.placeAt(5, u"Date (A25)"_s);
    s.placeAt(25, u"Time (A25)"_s);
    s.endLine();
    return s.text();
}

// Four slots to a line, at columns 5, 25, 45 and 65; a fifth starts a new line.
class SlotWriter
{
public:
    explicit SlotWriter(SyntaxText &text) : m_text(text) {}
    void startPart() { m_slot = 0; }
    void place(const QString &item)
    {
        ++m_slot;
        m_text.placeAt(5 + 20 * (m_slot - 1), item);
        if (m_slot == 4) {
            m_text.endLine();
            m_slot = 0;
        }
    }

private:
    SyntaxText &m_text;
    int m_slot = 0;
};

bool writesAnswer(const DataColumn &c)
{
    return c.WriteData && (c.TextFlag == DataColumn::Number || c.TextFlag == DataColumn::Text);
}

// Calls f(item, column, DataColumn) for every column of questionnaire q.
template <typename F> void forEachColumn(const DataLayout &layout, int q, F f)
{
    for (int item = 1; item <= layout.ItemsPerQuestionnaire(q); ++item)
        for (int col = 1; col <= layout.ColumnsPerItem(q, item); ++col)
            f(item, col, layout.column(q, item, col));
}

} // namespace

void PrepareDataFiles(const DataSession &session)
{
    const DataLayout &layout = *session.Layout;
    EnterFolder(ByVariableFolder(session.DataRoot), false);
    if (!EnterFolder(ByQuestionnaireFolder(session.DataRoot), true)) {
        platform::MsgBox(u"Unable to create or access data folders.  If running experiment off of a CD-ROM, "
                         u"specify an alternate data folder in Preferences."_s,
                         platform::Msg::Information, u"Not a good thing."_s);
    }
    const QString stem = StemBase(session.ExperimentTitle) + StationSuffix(session.StationCode);
    const QString csvName = stem + u".csv"_s;
    const QString spsName = stem + u".sps"_s;
    const DataFolderLock lock(session.DataRoot, StemBase(session.ExperimentTitle));

    auto finish = [&] { EnterFolder(session.ExperimentFolder, true); };

    AppendFile csv;
    if (csv.open(csvName) == FileAccess::Result::Refused) {
        ShowInUse(csvName);
        return finish();
    }
    csv.discard();
    const bool needHeader = HoldsNoLine(csvName);
    const auto reopened = csv.open(csvName);
    if (reopened == FileAccess::Result::Refused) {
        ShowInUse(csvName, false);
        return finish();
    }

    SyntaxText sps;
    if (CheckWritable(spsName) == FileAccess::Result::Refused) {
        // Preparation ends here: a header would name columns that no syntax
        // describes. The session's row still begins a line of its own, as
        // the session end ends an unfinished last line first.
        ShowInUse(spsName, false);
        csv.discard();
        return finish();
    }
    sps.write(syntaxOpening(CurrentFolder(), stem));
    if (needHeader)
        csv.write(u"Subject,Cond,Exper,Inifile,Date,Time"_s);

    SlotWriter slotWriter(sps);
    for (int q = 1; q <= session.QuestionnaireCount(); ++q) {
        sps.placeAt(5, u"que"_s + QString::number(q) + u" (A25) "_s);
        sps.endLine();
        if (needHeader)
            csv.write(u",que"_s + QString::number(q));
        slotWriter.startPart();
        forEachColumn(layout, q, [&](int, int, const DataColumn &c) {
            if (!c.WriteData)
                return;
            const QString name = SyntaxText::name(c.ColumnName);
            slotWriter.place(c.TextFlag == DataColumn::Number ? name + u" * "_s
                             : c.TextFlag == DataColumn::Text ? name + u" (A50) "_s
                                                              : QString());
            if (needHeader && writesAnswer(c))
                csv.write(u","_s + c.ColumnName);
        });
        slotWriter.startPart();
        forEachColumn(layout, q, [&](int, int, const DataColumn &c) {
            if (!c.WriteRT)
                return;
            slotWriter.place(u"t"_s + SyntaxText::name(c.ColumnName) + u" * "_s);
            if (needHeader)
                csv.write(u",t"_s + c.ColumnName);
        });
    }
    sps.closing();
    WriteFailures failures;
    ReplaceFile(spsName, sps.text(), failures);

    // The line break is written so that this session's row does not run on
    // into the previous one, but only where a line is open, so that a
    // session that never reaches its end leaves no empty line.
    if (needHeader || !EndsWithLineBreak(csvName))
        csv.write(u"\r\n"_s);
    csv.close(failures);
    failures.show();
    finish();
}

void WriteDataByQuestionnaire(DataSession &session)
{
    const DataLayout &layout = *session.Layout;
    AnswerStore &answers = *session.Answers;
    EnterFolder(ByQuestionnaireFolder(session.DataRoot), true);
    const DataFolderLock lock(session.DataRoot, session.ExperimentTitle);
    const QString stem = session.ExperimentTitle + StationSuffix(session.StationCode);
    const QString txtName = stem + u".txt"_s;
    const QString csvName = stem + u".csv"_s;
    const QString &missing = session.MissingValueCode;

    AppendFile txt;
    if (txt.open(txtName) == FileAccess::Result::Refused) {
        ShowInUse(txtName);
        return;
    }
    AppendFile csv;
    if (csv.open(csvName) == FileAccess::Result::Refused) {
        ShowInUse(csvName);
        txt.discard();
        return;
    }

    txt.write(QuotedIdentification(session) + u"\r\n"_s);
    if (!EndsWithLineBreak(csvName))
        csv.write(u"\r\n"_s);
    csv.write(CsvIdentification(session));

    for (int q = 1; q <= session.QuestionnaireCount(); ++q) {
        const QString name = session.questionnaire(q).chopped(qMin<qsizetype>(4, session.questionnaire(q).size()));
        txt.write(u"'"_s + name + u"'\r\n"_s);
        csv.write(u","_s + engine::CsvField(name));

        bool answerWritten = false;
        bool separator = false;
        forEachColumn(layout, q, [&](int item, int col, const DataColumn &c) {
            if (!c.WriteData)
                return;
            answerWritten = true;
            if (!writesAnswer(c))
                return;
            QVariant answer = answers.answer(q, item, col);
            if (c.TextFlag == DataColumn::Text && answer.typeId() == QMetaType::QString) {
                answer = Defused(answer.toString());
                answers.setAnswer(q, item, col, answer);
            }
            const bool empty = IsEmptyAnswer(answer);
            const QString text = AnswerText(answer);
            if (separator)
                txt.write(u","_s);
            if (c.TextFlag == DataColumn::Text)
                txt.write(u"'"_s + (empty ? missing : text.trimmed()) + u"'"_s);
            else
                txt.write(empty ? missing : SpssNumberValue(text));
            separator = true;
            csv.write(u","_s + (empty ? missing : c.TextFlag == DataColumn::Text ? text : CsvNumberField(text)));
        });
        if (answerWritten)
            txt.write(u"\r\n"_s);

        bool timeWritten = false;
        separator = false;
        forEachColumn(layout, q, [&](int item, int col, const DataColumn &c) {
            if (!c.WriteRT)
                return;
            timeWritten = true;
            const qint32 time = answers.responseTime(q, item, col);
            const QString text = time == 0 ? missing : QString::number(time);
            txt.write((separator ? u","_s : QString()) + text);
            separator = true;
            csv.write(u","_s + text);
        });
        if (timeWritten)
            txt.write(u"\r\n"_s);
    }
    WriteFailures failures;
    txt.close(failures);
    csv.close(failures);
    failures.show();
}

} // namespace runner::output
