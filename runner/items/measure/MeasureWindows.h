#pragma once

namespace runner::items {

class ItemWindowFactory;
class clVoxTime;

// The measurement item windows by their system names: fVoiceResponse and
// fOnLine, and the voice key they share for the life of the program.
class MeasureWindows
{
public:
    static void Register(ItemWindowFactory &factory);
    // The factory of the running program.
    static void Register();

    // Creates the voice key and reads its threshold, once per program run.
    static void InitialiseVoiceKey();
    // The voice key (set up on first use when no experiment reader did).
    static clVoxTime &VoiceKey();
    // voxTimeCleanUp and release, at the program's end.
    static void ReleaseVoiceKey();
};

} // namespace runner::items
