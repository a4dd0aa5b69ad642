#pragma once

#include "runner/items/choice/RatingScaleWindow.h"

namespace runner::items {

// The multiple-response item window ("multiple response"): up to twelve
// check boxes chkResponse(1..12) with their labels. Choices are collected
// until Continue, which checks their number against the r code and stores
// either one answer (r 1-1, or a single option) or one column per option.
// A time-out performs Continue with the boxes as they stand.
class fMultResp : public RatingScaleWindow
{
    Q_OBJECT

public:
    fMultResp();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QPushButton *chkResponse(int option) const { return bResponse(option); }

protected:
    void TimeLimitTick() override;
    void KeyDown(int &keyCode, int shift) override;
    void PointClicked(int) override {} // state changes arrive through BoxChanged

private:
    int optionCount() const;
    int checkedCount() const;
    void BoxChanged(int option, bool checked);
    void setChecked(int option, bool checked);
    void Continue(bool timedOut);

    bool m_fromKeys = false;
};

} // namespace runner::items
