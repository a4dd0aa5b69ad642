#pragma once

#include "runner/items/media/MediaItemWindow.h"

// An image item, or an experiment-level picture file: the picture, decoded
// completely before the onset, sized and placed by the item's pixel codes;
// it ends on Continue, on Space, or at its time limit.
class fImage : public MediaItemWindow
{
    Q_OBJECT

public:
    fImage();
    void Load() override;

    // The window for the next image item: the one built ahead while the
    // item before was up, else a new one.
    static fImage *create();

    QLabel *Image2() const { return m_image2; }
    // Whether the picture shown was the one decoded ahead of the item.
    bool prefetched() const { return m_prefetched; }

private:
    void tick();
    // Builds the window of the next image item with its native window and
    // its backing store made and touched, so that showing it costs a map
    // and a paint into memory already in place; `placed` is the size the
    // window will have once placed (that of the image window before).
    static void buildAhead(QSize placed);

    QLabel *m_image2;
    qint32 m_duration = 0;
    bool m_prefetched = false;
};
