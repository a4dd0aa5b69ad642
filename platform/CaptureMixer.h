#pragma once

namespace platform {

// The sound card's mixer, set for recording from the microphone: the
// microphone is not played through the speakers, it is the recording
// source, at full recording volume. Machines without a mixer (no sound
// card, or sound only through a sound server) have nothing to set.
class CaptureMixer
{
public:
    // 0 when done or when there is no mixer; else the mixer's error number.
    static int prepareMicrophone();
};

} // namespace platform
