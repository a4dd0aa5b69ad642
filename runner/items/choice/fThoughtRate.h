#pragma once

#include "runner/items/choice/RatingScaleWindow.h"

namespace runner::items {

// The thought-rating item window ("thought rating"): the thoughts of a
// listing presented earlier in the session (the item's q code, found by the
// sequencer's CheckRating) are shown one by one below the wording, each
// rated on the item's scale into answer column i for thought i. The window
// has no button bar and no time limit.
class fThoughtRate : public RatingScaleWindow
{
    Q_OBJECT

public:
    fThoughtRate();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // Presents thought number ResponseColumn of the rated listing.
    void NextThought();
    // A key's answer is taken after the point's button has shown it for a moment.
    bool answerPending() const { return m_pendingPoint != 0; }

protected:
    void KeyDown(int &keyCode, int shift) override;
    void PointClicked(int point) override;

private:
    int pointCount() const;
    void ShowThought(int generation);
    void StoreAnswer(int point, qint32 time);

    int m_generation = 0;
    int m_pendingPoint = 0;
};

} // namespace runner::items
