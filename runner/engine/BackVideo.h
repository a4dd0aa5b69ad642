#pragma once

#include <QString>
#include <QtGlobal>

namespace runner::engine {

// Background video of an item or experiment file. The video players take
// Width as the video's display-size code, not as pixels.
struct BackVideo
{
    QString FileName;
    qint16 Top = 0;
    qint16 Left = 0;
    qint16 Width = 0;
    qint16 Height = 0;
};

} // namespace runner::engine
