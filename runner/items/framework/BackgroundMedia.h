#pragma once

#include <QString>
#include <QtGlobal>

namespace runner::items {

// What accompanies a presentation: the background picture or web page of
// the window being loaded (ActiveItemForm), the background sound, and the
// click of the item windows' buttons.
class BackgroundMedia
{
public:
    // Left by value; top, width and height by reference (the web-page branch
    // fills a width or height of 0 with the screen's, in the caller's record).
    static void ShowBackgroundFile(const QString &file, qint16 left, qint16 &top, qint16 &width, qint16 &height);
    static void PlayBackgroundSound(const QString &file);
    // Only the name "CLICK" plays anything, and only while sounds are not muted.
    static void PlayClick(QString &sound);

    // What the player was last asked to play (tests): the background sound
    // file and the number of clicks played.
    static QString LastBackgroundSound();
    static int ClickCount();
};

} // namespace runner::items
