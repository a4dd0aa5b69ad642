#pragma once

#include "runner/items/choice/RatingScaleWindow.h"

namespace runner::items {

// The rating-scale item window ("scale response"): the wording above up to
// twelve numbered point buttons with their labels. One click or answer key
// takes the item; there is no Continue button. A time-out skips the item.
class fScale : public RatingScaleWindow
{
    Q_OBJECT

public:
    fScale();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // The ".txt" answer file of an item, inside the data folder; empty when
    // the item's file name would lead outside it.
    static QString AnswerFilePath(const QString &file);

protected:
    void TimeLimitTick() override;
    void KeyDown(int &keyCode, int shift) override;
    void PointClicked(int point) override;

private:
    void TakePoint(int point, bool byClick);
    void WriteAnswerFile(const QString &line);
};

} // namespace runner::items
