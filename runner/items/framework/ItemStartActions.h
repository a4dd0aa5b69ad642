#pragma once

#include <QList>
#include <QString>

class QWidget;

// What an item's codes start at the moment its window is prepared: the
// program of code c, the port or serial marker of code "<" and the line of
// code "@" in the session's time-stamp file.
class ItemStartActions
{
public:
    static void startItemCommand(QWidget *window);
    static void sendMarker();
    static void writeTimeStamp();

    // Port addresses a marker may be written to: the setting "MarkerPorts"
    // (application "Sorvanta", section "Settings"; decimal or "&H"/"0x"
    // hexadecimal numbers separated by commas), by default the three
    // standard parallel ports 888, 632 and 956.
    static QList<int> allowedMarkerPorts();
    // The time-stamp line's five fields, without its line end.
    static QString timeStampLine(const QString &subject, const QString &variable,
                                 const QString &timeOfDay, qint64 sinceStart, qint64 sinceLast);
};
