#pragma once

#include "runner/items/text/TextItemWindow.h"

#include <QLabel>
#include <QList>
#include <QPlainTextEdit>

#include <cstdint>

namespace runner::items {

// The essay item window ("essay"): a large free-text box Text1 under the
// item's wording. Esc, Continue, the item's time-out or the questionnaire's
// time limit take the essay: the answer is "ok" with its response time, and
// the essay is appended to the variable's essay file in the data folder;
// with a key code in k (above 1) the press times of that key go to the
// "_keypress.csv" file beside it.
class fEssay : public TextItemWindow
{
    Q_OBJECT

public:
    fEssay();

    void Load() override;
    // "Continue" takes the essay as Esc does; with index "0" (the
    // questionnaire's time limit) an untouched essay is taken as one blank,
    // as at the item's own time-out.
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QPlainTextEdit *Text1() const { return m_text; }
    QLabel *lQuestion() const { return m_question; }
    const QList<qint32> &KeyTimes() const { return m_keyTimes; }

protected:
    bool WindowKey(QKeyEvent *event) override;
    bool ControlKey(QWidget *control, QKeyEvent *event) override;

private:
    void TakeEssay();
    void Timer1_Timer();
    int maxLength() const;

    QPlainTextEdit *m_text = nullptr;
    QLabel *m_question = nullptr;
    bool m_firstKeyPending = true;
    bool m_taken = false; // the essay is being written: nothing may take it again
    std::uint32_t m_firstKeyTime = 0;
    QList<qint32> m_keyTimes;
};

} // namespace runner::items
