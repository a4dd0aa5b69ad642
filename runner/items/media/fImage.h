#pragma once

#include "runner/items/media/MediaItemWindow.h"

namespace runner::items {

// An image item, or an experiment-level picture file: the picture, decoded
// completely before the onset, sized and placed by the item's pixel codes;
// it ends on Continue, on Space, or at its time limit.
class fImage : public MediaItemWindow
{
    Q_OBJECT

public:
    fImage();
    void Load() override;

    QLabel *Image2() const { return m_image2; }
    // Whether the picture shown was the one decoded ahead of the item.
    bool prefetched() const { return m_prefetched; }

private:
    void tick();

    QLabel *m_image2;
    qint32 m_duration = 0;
    bool m_prefetched = false;
};

} // namespace runner::items
