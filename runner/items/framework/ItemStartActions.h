#pragma once

#include "runner/engine/SessionCode.h"
#include "runner/items/framework/EngineNames.h"

#include <QList>
#include <QString>

class QWidget;

namespace runner::items {

// What an item's codes start: when its window is prepared, the program of
// code c and the line of code "@" in the session's time-stamp file; the port
// or serial marker of code "<" is taken then and goes out at the item's
// onset, the moment the item's first frame reaches the screen, so that
// recording equipment is marked when the participant sees the item.
class ItemStartActions
{
public:
    static void startItemCommand(QWidget *window);
    // Takes the current item's marker, to be sent at its onset.
    static void prepareMarker();
    // Sends the marker taken for the item now on screen (once).
    static void sendPendingMarker();
    // Sends a marker text: "value:port[:duration]" to a parallel port, any
    // other text on the serial port.
    static void sendMarker(const QString &marker);
    static void writeTimeStamp();

    // Port addresses a marker may be written to: the setting "MarkerPorts"
    // (application "Sorvanta", section "Settings"; decimal or "&H"/"0x"
    // hexadecimal numbers separated by commas), by default the three
    // standard parallel ports 888, 632 and 956.
    static QList<int> allowedMarkerPorts();
    // The time-stamp line's five fields, without its line end.
    static QString timeStampLine(const SessionCode &subject, const QString &variable, const QString &timeOfDay,
                                 qint64 sinceStart, qint64 sinceLast);
};

} // namespace runner::items
