#pragma once

#include "runner/engine/AnswerEntry.h"
#include "runner/items/framework/EngineNames.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

namespace runner::items {

// Tags are variable names between "<" and ">" in item texts; each stands for
// the answer the participant gave to that variable earlier in the session.
class AnswerTags
{
public:
    // Entry 0 holds two empty texts and is searched too.
    using Entries = QList<AnswerEntry>;
    // Start and length of every answer inserted, in the substituted text.
    using Insertions = QList<std::pair<qsizetype, qsizetype>>;

    enum class Escape { None, Html };

    // The substitution over a given answer list (entries 0..count). count is
    // the list's count: the list is searched only when it is above 0.
    static QString substitute(const QString &text, const Entries &entries, int count, Insertions *insertions = nullptr,
                              Escape escape = Escape::None);

    // The text with every inserted answer blanked out: what the researcher
    // wrote. Layout codes and page names are looked for only there.
    static QString researcherText(const QString &text, const Insertions &insertions);

    // Remembers on a control which characters of its text came from answers,
    // and gives back the researcher's part of the control's current text
    // (the text itself when the control was not marked for that text).
    static void markResearcherText(QObject *control, const QString &text, const Insertions &insertions);
    static QString writtenText(const QObject *control, const QString &currentText);

    // The session's substitution: the session's answer list, then the
    // response workbook's own tags when the workbook is in use. Changes text
    // in place and returns it.
    static QString SubstituteTags(QString &text);
    static QString SubstituteTags(QString &text, Insertions *insertions, Escape escape = Escape::None);
};

} // namespace runner::items
