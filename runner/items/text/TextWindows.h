#pragma once

namespace runner::items {

class ItemWindowFactory;

// Makes the text answer windows available to the sequencers by their system
// names: fFillBlank, fEssay, fInstruction. The runner calls it once at
// start-up, before any session runs.
class TextWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();
};

} // namespace runner::items
