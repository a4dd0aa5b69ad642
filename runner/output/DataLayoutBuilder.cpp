#include "runner/output/DataLayoutBuilder.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/ParameterLists.h"

#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace runner::output {

namespace {

int wholeNumber(const QString &text)
{
    const double value = engine::NumberRules::LeadingNumber(text);
    return std::fabs(value) < 32768 ? int(std::nearbyint(value)) : 0;
}

} // namespace

QString NumberedColumnName(const QString &base, int k)
{
    return base + (k < 10 ? u"_0"_s : u"_"_s) + QString::number(k);
}

void BuildDataLayout(DataSession &session, const ThoughtListingSource &listings)
{
    DataLayout &layout = *session.Layout;
    for (int q = 1; q <= session.QuestionnaireCount(); ++q) {
        // Named as the experiment reader opens it: relative to the experiment
        // folder, or a full path of its own.
        const QString file = session.questionnaire(q);
        const QString path = platform::PathHelper::resolve(
            platform::PathHelper::isAbsolute(file) ? file : platform::PathHelper::join(session.ExperimentFolder, file));
        platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        platform::Recordset rows = db.query(u"Select * from Table1 order by questionnumber"_s);
        layout.setItemsPerQuestionnaire(q, 0);
        int item = 0;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            layout.setItemsPerQuestionnaire(q, ++item);
            const QString base = rows.value(u"VariableName"_s).toString().trimmed();
            const bool writeData = rows.value(u"WriteData"_s).toInt() != 0;
            const bool writeRT = rows.value(u"WriteRT"_s).toInt() != 0;
            const qint16 textFlag = qint16(rows.value(u"WriteText"_s).toInt() - 1);
            auto setColumn = [&](int col, const QString &name) {
                DataColumn &c = layout.column(q, item, col);
                c.ColumnName = name;
                c.WriteData = writeData;
                c.WriteRT = writeRT;
                c.TextFlag = textFlag;
            };
            layout.setColumnsPerItem(q, item, 1);
            setColumn(1, base);

            // Parameters of the row that is current, as the reader parses them.
            const int n = wholeNumber(engine::GetParameterValue(rows, u"n"_s));
            const int p = wholeNumber(engine::GetParameterValue(rows, u"p"_s));
            const QString qCode = engine::GetParameterValue(rows, u"q"_s);
            const QString r = engine::GetParameterValue(rows, u"r"_s);
            const QString v = engine::GetParameterValue(rows, u"v"_s);
            const QString type = rows.value(u"QuestionType"_s).toString();

            int count = 1;
            bool numbered = false;
            if (type == u"Thought Listing"_s || type == u"Recall List"_s) {
                count = n;
                numbered = true;
            } else if (type == u"Voice Response"_s) {
                count = p > 0 ? 2 : 1;
                if (count == 2)
                    setColumn(2, base + u"_k"_s);
                layout.setColumnsPerItem(q, item, count);
                continue;
            } else if (type == u"Multiple Response"_s || type == u"Ranking"_s) {
                numbered = r != u"1-1"_s;
                count = numbered ? p : 1;
            } else if (type == u"Custom"_s) {
                count = v.isEmpty() ? 1 : wholeNumber(v);
                numbered = count != 1;
            } else if (type == u"Thought Rating"_s) {
                int found = 0;
                for (int entry = 1; entry <= listings.ThoughtListingCount() && !found; ++entry) {
                    if (listings.ListingName(entry).trimmed().toLower() == qCode)
                        found = entry;
                }
                if (!found) {
                    platform::MsgBox(u"In questionnaire "_s + session.questionnaire(q) + u", the variable "_s + qCode +
                                         u" is identified in a 'thought rating' item.  This variable was not "
                                         u"found in any of the questionnaires.  This error will cause Sorvanta "
                                         u"to stop running when the item is reached."_s,
                                     platform::Msg::Critical);
                    // The rating has nothing to rate: it keeps one column,
                    // and the items after it still get theirs, so that the
                    // rest of the session's answers reach the data files.
                    continue;
                }
                count = listings.MaxThoughts(found);
                numbered = true;
            }
            count = qMax(0, count);
            layout.setColumnsPerItem(q, item, count);
            for (int k = 1; k <= count; ++k)
                setColumn(k, numbered ? NumberedColumnName(base, k) : base);
        }
    }
}

} // namespace runner::output
