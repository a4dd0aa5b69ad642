#include "runner/items/media/ImagePlacement.h"

#include <QtMath>

namespace runner::items {

QRect ImagePlacement::place(QSize picture, QSize area, QSize screen, double twipsX, double twipsY) const
{
    const double width = (Width > 0 ? Width : picture.width()) * twipsX;
    const double height = (Height > 0 ? Height : picture.height()) * twipsY;
    double left = 0;
    double top = 0;
    if (!(Left == 1 && Top == 1)) {
        left = Left * twipsX;
        top = Top * twipsY;
        if (Left <= 0 || Top <= 0) {
            if (stretched()) {
                left = 1;
                top = 1;
            } else {
                top = (area.height() - height * area.height() / screen.height()) / 2;
                left = (area.width() - width * area.width() / screen.width()) / 2;
            }
        }
    }
    return QRect(qRound(left), qRound(top), qRound(width), qRound(height));
}

} // namespace runner::items
