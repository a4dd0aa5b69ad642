#pragma once

class QWidget;

namespace runner::items {

class ItemWindowFactory;

// Makes the media item windows available to the sequencers by their system
// names (fMovie, fImage, fSound) and installs the item-video player behind
// the framework's PlayItemVideo, with the video control's messages going
// through the dialog service and its file names found as the documents
// name them. The runner calls it once at start-up.
class MediaWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();

    // The Help menu's pixel-grid screens, placed on the main window.
    static void ShowLocationPoints(const QWidget *mainWindow);
    static void ShowSizing(const QWidget *mainWindow);
};

} // namespace runner::items
