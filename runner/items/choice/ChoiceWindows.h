#pragma once

namespace runner::items {

class ItemWindowFactory;

// Makes the five choice windows available to the sequencers by their
// system names: fScale, fMultResp, fRank, fThoughtListing, fThoughtRate.
// The runner calls it once at start-up, before any session runs.
class ChoiceWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();
};

} // namespace runner::items
