#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The joystick functions (joyGetDevCaps, joyGetPosEx) over SDL2. Positions
// come on the 0..65535 scale that calibration files and ratings use, the
// scale of the common devices: SDL's -32768..32767 axis plus 32768.
class Joystick
{
public:
    // Whether joystick `index` is present (joyGetDevCaps returning 0).
    static bool detect(int index = 0);
    // The X position of joystick `index`, or nothing when it cannot be read.
    static std::optional<std::uint32_t> readX(int index = 0);
    // Closes the devices and the joystick subsystem (programs call it at exit).
    static void release();
};

} // namespace platform
