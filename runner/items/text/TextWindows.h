#pragma once

namespace runner::engine {
class ItemWindowFactory;
} // namespace runner::engine

namespace runner::items {

// Makes the text answer windows available to the sequencers by their system
// names: fFillBlank, fEssay, fInstruction. The runner calls it once at
// start-up, before any session runs.
class TextWindows
{
public:
    static void Register(engine::ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();
};

} // namespace runner::items
