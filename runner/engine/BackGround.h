#pragma once

#include <QString>
#include <QtGlobal>

namespace runner::engine {

// Background picture or web page of an item or experiment file.
// Field order is part of the custom-item hand-over file; keep it.
struct BackGround
{
    QString FileName;
    qint16 Top = 0;
    qint16 Left = 0;
    qint16 Width = 0;
    qint16 Height = 0;
};

} // namespace runner::engine
