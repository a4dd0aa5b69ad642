#pragma once

#include <QDateTime>
#include <QString>

namespace runner::items {

// The web-tracking log of a tracked page item: one tab-separated row per
// page the participant left, CR LF line ends, under the data folder.
class TrackingLog
{
public:
    // DataRoot/data/VarName[ + " " + station code].txt
    static QString path(const QString &dataRoot, const QString &varName, const QString &stationCode);
    // Seven names separated by TAB, no TAB at the end.
    static QString header();
    struct Row
    {
        QString subject;
        QString condition;
        QString url;
        QDateTime timeIn;  // to the whole second
        QDateTime timeOut; // to the whole second
    };
    // Every value followed by a TAB, the last included; no line end.
    static QString rowText(const Row &row);
    // The system's short date; "h:m:s" without leading zeros.
    static QString dateText(const QDate &date);
    static QString clockText(const QTime &time);
    // Now, to the whole second.
    static QDateTime now();

    // The message shown when the log cannot be written.
    static QString refusedMessage(const QString &path);
    // Makes sure the log's first line is the header. A file whose first line
    // is empty gets the header put before its other lines, which are kept.
    // False when the file cannot be read or written.
    static bool ensureHeader(const QString &path);
    static bool appendRow(const QString &path, const Row &row);
};

} // namespace runner::items
