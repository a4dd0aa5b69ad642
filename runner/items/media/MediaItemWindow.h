#pragma once

#include "runner/items/framework/ItemWindow.h"

class Ovidane;

namespace runner::items {

class AceMedia;

// What the movie, image and sound windows share: a borderless window of
// the design size with its caption and colour, the two video players, the
// display item's ending (an "ok" with its response time and the item's
// skip target, nothing at an experiment-level file), the skip of a file that
// cannot be shown, and the keys (Space and Backspace stand for the bar's
// Continue and GoBack, Right arrow for the experimenter keys).
class MediaItemWindow : public ItemWindow
{
    Q_OBJECT

public:
    MediaItemWindow(const QString &formName, const QString &caption, qint32 backColour, bool clickSound);

    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // The two players, made the first time they are asked for: a picture or
    // a sound without a video does not pay for building them.
    Ovidane *Ovidane1();
    AceMedia *enhancedPlayer();

protected:
    // Ends the item as seen.
    void finish();
    // "The file '...' was requested but not found.  This item will be
    // skipped.": the window closes and the session goes on; nothing is stored.
    void skipMissing(const QString &file);
    // A file that is there but cannot be shown: the error's box (its
    // number followed by its description), then the same way on.
    void skipUnreadable(const QString &error);
    void KeyDown(int &keyCode, int shift) override;

    static bool atFileLevel();
    // A file name of the documents, found on disk (relative names against
    // the current folder, which the sequencer made the experiment folder).
    static QString locate(const QString &file);

private:
    bool m_clickSound;
};

} // namespace runner::items
