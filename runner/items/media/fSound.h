#pragma once

#include "runner/items/media/MediaItemWindow.h"

namespace runner::items {

class SoundClip;

// A sound item, or an experiment-level sound file: the sound, decoded
// before the window is shown, plays once from the onset, which is the
// sound's own start; the item ends on Continue, on Space, or at the item's
// time limit (an experiment-level sound has none).
class fSound : public MediaItemWindow
{
    Q_OBJECT

public:
    fSound();
    void Load() override;

    SoundClip *MediaPlayer1() const { return m_player; }

protected:
    void FormUnload() override;

private:
    void tick();

    SoundClip *m_player;
    qint32 m_duration = 0;
};

} // namespace runner::items
