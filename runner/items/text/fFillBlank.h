#pragma once

#include "runner/items/text/TextItemWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdint>

namespace runner::items {

// The fill-in-the-blank item window ("fill-in-the-blank"): one typed answer
// in a single-line box (txFillBlank), a multi-line box (txFillBlankML, when
// the s code is above 1 without p or m) or a row of one-character boxes
// Box(1).. built from the m code's mask ("*" an input box, any other
// character a fixed one). The answer is checked (not empty; a number within
// the r code's range), stored as text without commas, added to the answer
// list and, for an item whose file ends in ".txt", written to that file.
class fFillBlank : public TextItemWindow
{
    Q_OBJECT

public:
    enum class Mode { SingleLine, MultiLine, CharacterBoxes };

    fFillBlank();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    Mode mode() const { return m_mode; }
    QLineEdit *txFillBlank() const { return m_single; }
    QPlainTextEdit *txFillBlankML() const { return m_multi; }
    QLabel *lFillBlank() const { return m_hint; }
    QLabel *lQuestion() const { return m_question; }
    QPushButton *cbFocus() const { return m_focus; }
    // Box(1) .. Box(BoxCount()); nullptr outside.
    QLineEdit *Box(int index) const;
    int BoxCount() const { return m_boxCount; }

    // The checks of a typed answer against the r code's range: 0 when it
    // passes, else the number of the message that refuses it (104 not a
    // number, 105 out of range).
    static int RangeRefusal(const QString &answer, float low, float high);

protected:
    bool WindowKey(QKeyEvent *event) override;
    bool ControlKey(QWidget *control, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutMaskBoxes();
    QLineEdit *addBox(int index);
    // Continue: the answer taken, checked and stored. A time-out takes what
    // stands in the boxes without checking it, so the item ends once.
    void TakeAnswer(bool timeOut);
    void Refuse(const QString &message);
    void FocusEntry();
    void MoveToBox(int from, int step);
    int boxIndex(const QWidget *control) const;
    bool Locked() const;
    void Timer1_Timer();

    Mode m_mode = Mode::SingleLine;
    QPushButton *m_focus = nullptr;
    QList<QLineEdit *> m_boxes; // Box(1) at 0
    QLineEdit *m_single = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_question = nullptr;
    int m_boxCount = 0;
    bool m_firstKeyPending = true;
    bool m_taken = false; // the answer is being stored: nothing may take it again
    std::uint32_t m_firstKeyTime = 0;
    std::uint32_t m_refusalTime = 0;
};

} // namespace runner::items
