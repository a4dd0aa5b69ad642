#include "runner/items/framework/ItemStartActions.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "runner/engine/TextFunctions.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/FrameworkSession.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTime>
#include <QWidget>
#include <utility>

#include <cmath>
#include <limits>
#include <optional>

namespace runner::items {

Q_LOGGING_CATEGORY(lcStart, "sorvanta.startactions")

namespace {

// A whole 16-bit number from a marker piece, rounded halves to even as the
// system rounds; nothing for a text that is not a number or does not fit.
std::optional<qint16> toInt16(const QString &piece)
{
    bool ok = false;
    const double value = piece.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // default rounding mode: halves to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

std::optional<int> portNumber(const QString &text)
{
    QString t = text.trimmed().toLower();
    bool ok = false;
    int value = 0;
    if (t.startsWith(QLatin1String("&h")))
        value = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x")))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void ItemStartActions::startItemCommand(QWidget *window)
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record || record->ComLinePar.isEmpty())
        return;
    const QString name = window ? window->objectName() : QString();
    if (name == QLatin1String("fExecutable") || name == QLatin1String("fCustom"))
        return;
    const QString lower = record->ComLinePar.toLower();
    if (lower == QLatin1String("-mouse") || lower == QLatin1String("+mouse"))
        return;
    // The command line is split into the program and its arguments and the
    // program started directly, never through a shell, so nothing in the
    // text can run a second command.
    QStringList arguments = QProcess::splitCommand(record->ComLinePar);
    if (arguments.isEmpty())
        return;
    QString program = arguments.takeFirst();
    if (program.contains(QLatin1Char('\\')) || program.contains(QLatin1Char('/')))
        program = platform::PathHelper::resolve(program);
    if (!platform::ProcessLauncher::instance().start(program, arguments))
        qCInfo(lcStart) << "item command could not be started:" << record->ComLinePar;
}

namespace {
// The marker of the item being prepared, until its onset sends it.
QString &pendingMarker()
{
    static QString marker;
    return marker;
}
} // namespace

void ItemStartActions::prepareMarker()
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    pendingMarker() = record ? record->TTL : QString();
}

void ItemStartActions::sendPendingMarker()
{
    const QString marker = std::exchange(pendingMarker(), QString());
    if (!marker.isEmpty())
        sendMarker(marker);
}

void ItemStartActions::sendMarker(const QString &marker)
{
    if (marker.isEmpty())
        return;
    if (!marker.contains(QLatin1Char(':'))) {
        if (Session().ComPortOpen == -1) {
            QString text = marker;
            FrameworkServices::instance().MSC_Send(text);
        }
        return;
    }
    const QStringList pieces = marker.split(QLatin1Char(':'));
    const std::optional<qint16> value = toInt16(pieces.value(0));
    const std::optional<qint16> port = toInt16(pieces.value(1));
    if (!value || !port) {
        qCWarning(lcStart) << "marker refused, value or port is not a 16-bit number:" << marker;
        return;
    }
    if (!allowedMarkerPorts().contains(int(*port))) {
        qCWarning(lcStart) << "marker refused, port" << *port
                           << "is not among the allowed marker ports (setting MarkerPorts)";
        return;
    }
    double duration = 0;
    if (pieces.size() > 2) {
        bool ok = false;
        duration = pieces.at(2).trimmed().toDouble(&ok);
        if (!ok) {
            qCWarning(lcStart) << "marker refused, duration is not a number:" << marker;
            return;
        }
    }
    FrameworkServices::instance().SendTTL(*port, *value, duration);
}

QList<int> ItemStartActions::allowedMarkerPorts()
{
    const QString setting =
        platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                            QStringLiteral("MarkerPorts"), QStringLiteral("888,632,956"));
    QList<int> ports;
    for (const QString &piece : setting.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const std::optional<int> port = portNumber(piece))
            ports << *port;
    return ports;
}

QString ItemStartActions::timeStampLine(const SessionCode &subject, const QString &variable, const QString &timeOfDay,
                                        qint64 sinceStart, qint64 sinceLast)
{
    return subject.csvField() + QLatin1Char(',') + CsvField(variable) + QLatin1Char(',') + timeOfDay +
           QLatin1Char(',') + QString::number(sinceStart) + QLatin1Char(',') + QString::number(sinceLast);
}

void ItemStartActions::writeTimeStamp()
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (!record || !record->WriteTime)
        return;
    SessionState &session = Session();
    const QString folder =
        platform::PathHelper::resolve(platform::PathHelper::join(session.Identity.DataRoot, QStringLiteral("data")));
    QFile file(platform::PathHelper::join(folder, QStringLiteral("timestamps.csv")));
    const QString failure =
        QStringLiteral("The 'TimeStamp.csv' output file can not be accessed.  Make sure it's not open.");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        platform::MsgBox(failure, platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    const std::uint32_t now = platform::timeGetTime();
    // Clock readings are unsigned 32-bit; differences wrap correctly.
    const qint64 sinceStart = qint32(now - session.SessionStartTime);
    const qint64 sinceLast = qint32(now - session.LastStampTime);
    const QString line =
        timeStampLine(session.Identity.subject(), record->VarName,
                      QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), sinceStart, sinceLast) +
        QStringLiteral("\r\n");
    const QByteArray bytes = platform::TextCodec::encode(line);
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        // A line that did not reach the file is reported like a file that
        // cannot be opened, and the next stamp counts from the last one written.
        platform::MsgBox(failure, platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    session.LastStampTime = now;
}

} // namespace runner::items
