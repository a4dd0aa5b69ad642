#pragma once

namespace runner::items {

class ItemWindowFactory;

// Makes the web-page and document windows available to the sequencers by
// their system names: fHtml, fDocument. The runner calls it once at
// start-up, before any session runs and before any browser starts.
class WebWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();
    // Chromium cannot start its sandbox for the administrator: as root (only
    // then) the sandbox is switched off, and that is logged once.
    static void PrepareBrowserEngine();
};

} // namespace runner::items
