#pragma once

#include <QByteArray>

namespace runner::items {

// Trimvale's "settings.txt" as the on-line rating reads it: the joystick's
// far-left and far-right X positions, "left,right", on the first line.
class JoystickCalibration
{
public:
    // The first line of the file, each value cut to a whole number. False
    // when it holds fewer than two fields or a value beyond 32 bits: left
    // and right then stay as they were.
    static bool parse(const QByteArray &firstLine, qint32 &left, qint32 &right);
};

} // namespace runner::items
