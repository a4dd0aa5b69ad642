#include "platform/CopyDataFrame.h"

#include <QtEndian>

namespace platform {

namespace {

const QByteArray Magic = QByteArrayLiteral("SVCD");

void appendNumber(QByteArray &frame, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    frame.append(bytes, 4);
}

quint32 numberAt(const QByteArray &buffer, qsizetype at)
{
    return qFromLittleEndian<quint32>(buffer.constData() + at);
}

} // namespace

QByteArray CopyDataFrame::encode(quint32 dwData, const QByteArray &key, const QByteArray &data)
{
    QByteArray frame = Magic;
    appendNumber(frame, dwData);
    appendNumber(frame, quint32(key.size()));
    frame += key;
    appendNumber(frame, quint32(data.size()));
    frame += data;
    return frame;
}

CopyDataFrame::State CopyDataFrame::decode(const QByteArray &received, CopyDataFrame &frame, const char **why)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = reason;
        return State::Refused;
    };
    // Header: magic, dwData, key length; then the key, the data length, the data.
    if (received.size() >= Magic.size() && !received.startsWith(Magic))
        return refuse("not a message frame");
    if (received.size() < 12)
        return State::Incomplete;
    const quint32 keySize = numberAt(received, 8);
    if (keySize > quint32(MaxKey))
        return refuse("key too long");
    const qsizetype dataSizeAt = 12 + qsizetype(keySize);
    if (received.size() < dataSizeAt + 4)
        return State::Incomplete;
    const quint32 dataSize = numberAt(received, dataSizeAt);
    // Never more than the receiver's buffer, whatever the sender claims.
    if (dataSize > quint32(MaxData))
        return refuse("data longer than 10,000 bytes");
    const qsizetype end = dataSizeAt + 4 + qsizetype(dataSize);
    if (received.size() < end)
        return State::Incomplete;
    if (received.size() > end)
        return refuse("more than one message");
    frame.dwData = numberAt(received, 4);
    frame.key = received.mid(12, keySize);
    frame.data = received.mid(dataSizeAt + 4, dataSize);
    return State::Complete;
}

} // namespace platform
