#include "runner/items/framework/AnswerTags.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"

namespace runner::items {

QString AnswerTags::substitute(const QString &input, const Entries &entries, int count, Insertions *insertions,
                               Escape escape)
{
    QString text = input;
    if (insertions)
        insertions->clear();
    qsizetype position = 0;
    for (int pass = 0; pass < 101; ++pass) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), position);
        if (open < 0)
            break;
        // The closing bracket is the first one after the opening bracket, so
        // a comparison sign before a tag ("a > b <name>") is passed over.
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        const QString name = text.mid(open + 1, close - open - 1).toLower();
        const QString *answer = nullptr;
        if (count > 0) {
            for (qsizetype i = qMin<qsizetype>(count, entries.size() - 1); i >= 0; --i) {
                if (entries.at(i).VarName.toLower() == name) {
                    answer = &entries.at(i).Answer;
                    break;
                }
            }
        }
        if (answer) {
            const QString inserted = escape == Escape::Html ? answer->toHtmlEscaped() : *answer;
            text.replace(open, close - open + 1, inserted);
            if (insertions && !inserted.isEmpty())
                insertions->append({open, inserted.size()});
            position = open + inserted.size();
        } else {
            position = close + 1;
        }
        if (text.isEmpty())
            break;
        if (position >= text.size())
            position = text.size() - 1;
    }
    return text;
}

QString AnswerTags::researcherText(const QString &text, const Insertions &insertions)
{
    QString result = text;
    for (const auto &[start, length] : insertions)
        for (qsizetype i = start; i < start + length && i < result.size(); ++i)
            result[i] = QLatin1Char(' ');
    return result;
}

QString AnswerTags::SubstituteTags(QString &text)
{
    return SubstituteTags(text, nullptr);
}

QString AnswerTags::SubstituteTags(QString &text, Insertions *insertions, Escape escape)
{
    const SessionState &session = Session();
    text = substitute(text, session.AnswerList, session.AnswerCount, insertions, escape);
    if (session.ResponsesXLSActive == -1)
        FrameworkServices::instance().ReplaceTextXLS(text);
    return text;
}

void AnswerTags::markResearcherText(QObject *control, const QString &text, const Insertions &insertions)
{
    if (!control)
        return;
    control->setProperty("sv_markedText", text);
    control->setProperty("sv_researcherText", researcherText(text, insertions));
}

QString AnswerTags::writtenText(const QObject *control, const QString &currentText)
{
    if (control && control->property("sv_markedText").toString() == currentText &&
        control->property("sv_markedText").isValid())
        return control->property("sv_researcherText").toString();
    return currentText;
}

} // namespace runner::items
