#pragma once

namespace runner::items {

class ItemWindowFactory;

// Makes the program item window fExecutable and the custom item window
// fCustom available to the sequencers, and installs the receiver of the
// custom items' answers. The runner calls it once at start-up.
class ProgramWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program, and the answer receiver.
    static void Register();
};

} // namespace runner::items
