#pragma once

class QKeyEvent;

namespace runner::items {

// Keyboard codes of the probe files: the PC keyboard's scan codes (2 to 11
// the top-row digits 1 to 0, 57 the space bar, 28 Enter, 30 A ...), as the
// probe task lists its response keys.
class DirectInputKeys
{
public:
    // The code of a key event; 0 when the key has none.
    static int code(const QKeyEvent *event);
};

} // namespace runner::items
