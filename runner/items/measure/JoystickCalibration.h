#pragma once

#include <QByteArray>

// Trimvale's "settings.txt" as the on-line rating reads it: the joystick's
// far-left and far-right X positions, "left,right", on the first line.
class JoystickCalibration
{
public:
    // The first line of the file. False when it holds fewer than two fields:
    // left and right then stay as they were.
    static bool parse(const QByteArray &firstLine, qint32 &left, qint32 &right);
};
