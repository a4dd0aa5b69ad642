#pragma once

namespace runner::items {

// The background picture or page, sound and video of the item or
// experiment file being shown, and the item's probe set.
class ItemMedia
{
public:
    // Acts on ActiveItemForm; traps nothing, so a failure of a service
    // reaches the calling window's load step.
    static void StartItemMedia();
};

} // namespace runner::items
