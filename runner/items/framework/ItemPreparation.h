#pragma once

namespace runner::items {

// The entry routine of every item window's load step: QuickStyle, the
// item's start actions, colours, the question wording and its layout, the
// window's own styled controls and the web panes of labels naming pages.
class ItemPreparation
{
public:
    // Acts on ActiveItemForm. Each stage is guarded on its own: a stage that
    // fails (a control the window lacks, a value that does not convert) is
    // passed over and the next one runs.
    static void PrepareItemForm();
};

} // namespace runner::items
