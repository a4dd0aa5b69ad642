#pragma once

#include <QColor>
#include <QtGlobal>

namespace runner::engine {

// Colours are stored in preference and QuickStyle files as Windows RGB
// numbers: red + 256 * green + 65536 * blue. This is the one place where
// such a number becomes a QColor and back.
class ColourNumber
{
public:
    static QColor toColor(qint32 number)
    {
        const quint32 value = quint32(number);
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    }

    static qint32 fromColor(const QColor &colour)
    {
        return qint32(colour.red() + 256 * colour.green() + 65536 * colour.blue());
    }
};

} // namespace runner::engine
