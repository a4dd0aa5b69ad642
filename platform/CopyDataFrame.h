#pragma once

#include <QByteArray>

namespace platform {

// One message of the copy-data channel as it travels over its connection:
// "SVCD", the dwData code, the key's length, the key, the data's length and
// the data, each number 32-bit little-endian. The receiver reads the frame
// from whatever bytes have come so far, and never holds more than one
// frame's worth of them.
struct CopyDataFrame
{
    static constexpr int MaxData = 10000;
    static constexpr int MaxKey = 256;

    enum class State { Incomplete, Complete, Refused };

    quint32 dwData = 0;
    QByteArray key;
    QByteArray data;

    static QByteArray encode(quint32 dwData, const QByteArray &key, const QByteArray &data);
    // Complete fills `frame`; Refused names why (a frame that is not one, a
    // key or data longer than allowed, bytes beyond the frame); Incomplete
    // waits for more bytes, which can only come while the frame is unfinished.
    static State decode(const QByteArray &received, CopyDataFrame &frame, const char **why = nullptr);
};

} // namespace platform
