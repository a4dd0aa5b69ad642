#pragma once

#include <QtGlobal>

namespace runner::engine {

// The main window's place, size (twips) and state at the moment the codes
// dialog's OK was taken; every item window is placed on it.
struct MainWindowGeometry
{
    qint16 Top = 0;
    qint16 Left = 0;
    qint16 WindowState = 0; // 0 normal, 1 minimised, 2 maximised
    qint16 Width = 0;
    qint16 Height = 0;
};

} // namespace runner::engine
