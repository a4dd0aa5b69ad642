#include "runner/items/framework/FrameworkState.h"

FrameworkState &FrameworkState::instance()
{
    static FrameworkState state;
    return state;
}
