#pragma once

#include "runner/items/choice/ChoiceWindow.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace runner::items {

// The design and the layout shared by the rating-scale, multiple-response
// and thought-rating windows: point buttons bResponse(1..12) (check boxes
// chkResponse(1..12) for multiple response) on the window, their labels
// lText(1..12) and the wording lQuestion on Picture1, the focus button
// bDummy over box 1, and the count-down label lWarning on the bar.
class RatingScaleWindow : public ChoiceWindow
{
    Q_OBJECT

public:
    static constexpr int MaxPoints = 12;

    // bResponse(point), or chkResponse(point) in the multiple-response window.
    QPushButton *bResponse(int point) const { return m_buttons.at(size_t(point)); }
    QLabel *lText(int point) const { return m_labels.at(size_t(point)); }
    QLabel *lQuestion() const { return m_question; }
    QPushButton *bDummy() const { return m_dummy; }
    QLabel *lWarning() const { return m_warning; }
    bool itemStarted() const { return m_itemStarted; }

protected:
    // firstLabelOffset: the rating-scale window's first label stands 12 twips
    // right of and 18 below the others' line; questionLeft: 300 or 336.
    // boxName: "bResponse" or "chkResponse" (checkable boxes).
    RatingScaleWindow(const QString &formName, const QString &boxName, bool firstLabelOffset, int questionLeft,
                      const QRectF &image1, bool withWarning);

    // The scale of `points` points (at most twelve are laid out): labels with
    // their tags put in, "<specify>" removed, brace values taken out and
    // their trailing w/h/t/l lists applied; vertical column or, with a width,
    // a horizontal row. moveByLeft lets the item's l code move the column.
    void LayoutRatingScale(int points, bool moveByLeft);

    // A point clicked: the window's own handler.
    virtual void PointClicked(int point) = 0;

    // The item's start, once its window is shown: after the onset delay the
    // time limit (ticks to TimeLimitTick), the wording, then the onset time
    // from which every response time counts.
    void StartItem();
    virtual void TimeLimitTick() {}

    // The count-down before the item's time limit, at each tick of Timer1:
    // from `warning` seconds before the end (a value above one second), else
    // in the last ten seconds of a limit above 29 seconds. It counts seconds:
    // first the start value (the warning, or 10) less one, then one less each
    // second, down to 0, with one beep when it appears.
    void UpdateCountdown(const QString &warning);

private:
    std::array<QPushButton *, MaxPoints + 1> m_buttons{};
    std::array<QLabel *, MaxPoints + 1> m_labels{};
    QLabel *m_question = nullptr;
    QPushButton *m_dummy = nullptr;
    QLabel *m_warning = nullptr;
    bool m_countdownShown = false;
    bool m_itemStarted = false;
};

} // namespace runner::items
