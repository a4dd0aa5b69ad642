#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace glissard {

// One on-line rating as the runner appends it: subject, condition, the date
// and time as written (in single quotes), the scale, and one mean per second
// ("-1" for a second without samples).
struct RatingLine
{
    int Index = 0; // position in the file, from 1
    QString Subject;
    QString Condition;
    QString Date;
    QString Time;
    qint16 Low = 0;
    qint16 High = 0;
    qint16 Seconds = 0;
    QList<double> Values; // Seconds values
    bool Selected = false;
};

struct RatingFile
{
    QString FileName;
    QStringList Conditions; // distinct, in order of first appearance
    QList<RatingLine> Lines;
    int MaxSeconds = 0;
    QList<double> Mean; // MaxSeconds values; NaN where no chosen rating has data
};

// Reads every rating up to the end of the file. A rating without seconds
// leaves its line open and the next rating follows on the same line, so the
// records are read from the stream of fields, not counted by lines.
// Returns an empty text when the whole file was read, else the message for
// the user; the ratings read before the fault are kept.
QString readRatingFile(const QString &path, RatingFile &file);

// The mean curve of the selected lines, second by second, from the seconds
// that hold data: "-1" seconds and seconds past a rating's end are left out.
// A second where no selected rating has data is NaN; with no line selected
// the curve is all zeros.
QList<double> meanCurve(const RatingFile &file);

// The value row of seconds from..to (1-based, tab after each value; a second
// without data is an empty cell), the mean of the values and their sample
// standard deviation, each left out of the sums where there is no data.
struct RangeStats
{
    QString row;
    QString mean;
    QString stdev;
};
RangeStats rangeStats(const QList<double> &mean, int from, int to);

// "#.00": no leading zero below 1 (.50, .00, -1.00, -.50).
QString formatHashDot00(double value);

} // namespace glissard
