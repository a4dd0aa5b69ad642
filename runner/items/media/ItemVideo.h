#pragma once

#include "runner/engine/BackVideo.h"
#include "runner/items/framework/EngineNames.h"

#include <QPoint>
#include <QSize>

class Ovidane;
class QWidget;

namespace runner::items {

class AceMedia;

// The video of the current item or file entry on the window that is
// loading (ActiveItemForm): through the window's video control Ovidane1, or,
// with "Use Enhanced Video", through its enhanced player, which is sized
// and placed once its clip is loaded.
class ItemVideo
{
public:
    // The framework's PlayItemVideo service.
    static void PlayItemVideo();
    // The enhanced player's ClipLoaded handler of every item window.
    static void SizeEnhancedVideo();

    // The background video of the current item, or of the current file
    // entry for an experiment-level window; nullptr when neither exists.
    static const BackVideo *currentVideo();
    // The window's two players, created on it the first time they are
    // needed (a window of any kind then carries them).
    static Ovidane *videoControl(QWidget *window);
    static AceMedia *enhancedControl(QWidget *window);

    // The enhanced player's size for a display-size code: the clip's size
    // (0 and the codes without a meaning), the screen (-1), 0.7, 0.5 or
    // 0.25 of it (-2 to -4), double (1) or half (2) the clip, or, from 10 on,
    // that width in pixels with the clip's aspect.
    static QSize enhancedSize(qint16 code, QSize clip, QSize screen);
    // Its place: a positive value is that pixel, 0 centres on the screen
    // (the corner when the video is larger), a negative one keeps the corner.
    static QPoint enhancedPlace(QSize screen, QSize video, qint16 top, qint16 left);
    // The screen the item windows fill, in pixels.
    static QSize screenSize();
};

} // namespace runner::items
