#include "runner/items/framework/FrameworkState.h"

namespace runner::items {

FrameworkState &FrameworkState::instance()
{
    static FrameworkState state;
    return state;
}

} // namespace runner::items
