#pragma once

#include "runner/items/media/MediaItemWindow.h"

namespace runner::items {

// A movie item, or an experiment-level movie file: the movie plays as the
// item's background video and its end ends the item.
class fMovie : public MediaItemWindow
{
    Q_OBJECT

public:
    fMovie();
    void Load() override;

private:
    void videoFailed();
};

} // namespace runner::items
