#include "runner/items/web/TrackingLog.h"

#include "platform/PathHelper.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace runner::items {

QString TrackingLog::path(const QString &dataRoot, const QString &varName, const QString &stationCode)
{
    const QString code = stationCode.trimmed();
    const QString name = varName + (code.isEmpty() ? QString() : u' ' + code) + QStringLiteral(".txt");
    return platform::PathHelper::join(platform::PathHelper::join(dataRoot, QStringLiteral("data")), name);
}

QString TrackingLog::header()
{
    return QStringLiteral("Subject\tCond\tURL\tDate\tTimeIn\tTimeOut\tViewTime");
}

QString TrackingLog::dateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString TrackingLog::clockText(const QTime &time)
{
    return time.toString(QStringLiteral("H:m:s"));
}

QDateTime TrackingLog::now()
{
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QString TrackingLog::rowText(const Row &row)
{
    const QStringList values = {row.subject,
                                row.condition,
                                row.url,
                                dateText(row.timeIn.date()),
                                clockText(row.timeIn.time()),
                                clockText(row.timeOut.time()),
                                QString::number(row.timeIn.secsTo(row.timeOut))};
    QString text;
    for (const QString &value : values)
        text += value + u'\t';
    return text;
}

QString TrackingLog::refusedMessage(const QString &path)
{
    return QStringLiteral("The file ") + path +
           QStringLiteral(" is open for editing.  Data can not be written to this file unless it is closed.");
}

bool TrackingLog::ensureHeader(const QString &logPath)
{
    const QString file = platform::PathHelper::resolve(logPath);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QStringList lines;
    if (QFileInfo::exists(file) && !platform::TextCodec::readLines(file, lines))
        return false;
    if (!lines.isEmpty() && !lines.first().isEmpty())
        return true;
    // An empty first line before rows already written: the rows stay.
    if (!lines.isEmpty())
        lines.removeFirst();
    lines.prepend(header());
    return platform::TextCodec::writeLines(file, lines);
}

bool TrackingLog::appendRow(const QString &logPath, const Row &row)
{
    return platform::TextCodec::appendLines(platform::PathHelper::resolve(logPath), {rowText(row)});
}

} // namespace runner::items
