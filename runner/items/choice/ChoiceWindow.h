#pragma once

#include "runner/items/framework/ItemWindow.h"

#include <QRectF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace runner::engine {
struct ItemRecord;
} // namespace runner::engine

namespace runner::items {

// What the five choice windows share on top of the item-window base: the
// current item, the answer stores and the answer list, the key rules common
// to all of them (answer numbers from key codes, the code keys Ctrl+Alt+1..9),
// the typed answer of a "<specify>" option, the onset delay and the design
// geometry in twips.
class ChoiceWindow : public ItemWindow
{
    Q_OBJECT

public:
    explicit ChoiceWindow(const QString &formName, int parts = Standard, QWidget *parent = nullptr);

    // The answer a key gives: F1..F12 and above give code - 111, the keypad's
    // digits code - 96, every code below the keypad the key's character (a
    // text, whose numeric value is the digit for the top row and 0 for any
    // other key); the keypad's operator keys (106..111) give nothing.
    static QVariant KeyChoice(int keyCode);
    // The numeric value of an answer (a number, or a text's leading number).
    static double NumericValue(const QVariant &value);
    // Ctrl and Alt held with a top-row digit 1..9.
    static bool IsCodeKey(int keyCode, int shift);
    // 111 for "1" up to 999 for "9".
    static int CodeKeyValue(int keyCode);

protected:
    // The current item (a subscript error when none is current).
    static ItemRecord &item();
    static int currentQuestionnaire();
    static int currentItemNumber();

    // Whether the item's input mode (one character, NUL when not given) lets a
    // click ("m") or a key without modifiers ("k") count.
    static bool ClicksAllowed();
    static bool PlainKeysAllowed();

    // The response time stored at (current questionnaire, current item,
    // column), 0 when the stores do not reach the cell.
    static qint32 responseTime(int column);
    // Marks the column's data as text (a typed answer).
    static void MarkTextColumn(int column);
    static void AppendAnswer(const QString &varName, const QString &answer);
    static void PlayClick();

    // The typed answer of a "<specify>" option: the prompt from message 124
    // ("<insert answer>" standing for the label) or the built-in one, the
    // title from message 125 ("Please Specify", which is kept in the table,
    // when empty). fixedTexts uses the built-in prompt and title only. An
    // empty or cancelled answer is "<Cancel>".
    QString AskSpecifiedAnswer(const QString &label, bool fixedTexts, bool pauseTimeLimits);
    // The code key: the digit three times with its response time, then the
    // item ends going on ("none").
    void EndWithCodeKey(int keyCode);

    // Runs `start` once the onset delay has passed (at once without one),
    // counted from the onset of the window as it stands (on the screen
    // without its wording), which ItemOnsetTime holds during the wait. The wait is a precise timer polling the clock,
    // so other events are handled meanwhile, as the participant may already press keys.
    void WaitForOnset(int onsetMs, std::function<void()> start);

    // The item's own time limit as a 100 ms precise timer, started once the
    // onset is presented so that its ticks count from there.
    void StartTimeLimit(std::function<void()> tick);

    // Geometry in twips of the design size (window or Picture1 coordinates).
    static QRectF twips(const QWidget *control);
    static void setTwips(QWidget *control, const QRectF &rect);

private:
    QTimer *m_onsetTimer = nullptr;
};

} // namespace runner::items
