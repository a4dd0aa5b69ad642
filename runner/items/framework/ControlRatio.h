#pragma once

#include <QPointer>
#include <QWidget>

namespace runner::items {

// One control's share of the window it stands on, taken before the window
// is placed and applied after it has its new size.
struct ControlRatio
{
    float HeightRatio = 0;     // control height / window height
    float WidthRatio = 0;      // control width / window width
    float TopRatio = 0;        // control top / window height
    float LeftRatio = 0;       // control left / window width
    float FontSize = 0;        // points; 0 for a control without a font
    QPointer<QWidget> control; // the control the ratios were taken from
};

} // namespace runner::items
