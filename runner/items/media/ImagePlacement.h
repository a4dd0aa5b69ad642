#pragma once

#include <QRect>
#include <QSize>

namespace runner::items {

// Where the image window puts its picture inside the item area, in twips of
// the area at its design size (the window's proportional placement then
// carries it to the screen): the size codes stretch the picture, left and
// top 1 put it in the corner, other codes are pixels, and a code that is not
// above 0 puts a stretched picture at 1 twip and centres one at its own size
// for the full screen the window will fill.
struct ImagePlacement
{
    qint16 Left = 0;
    qint16 Top = 0;
    qint16 Height = 0;
    qint16 Width = 0;

    bool stretched() const { return Height > 0 || Width > 0; }
    // picture: the picture's own size in pixels; area: the item area's
    // design size in twips; screen: the screen's size in twips;
    // twipsPerPixel: horizontal and vertical.
    QRect place(QSize picture, QSize area, QSize screen, double twipsX, double twipsY) const;
};

} // namespace runner::items
