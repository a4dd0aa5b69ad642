#pragma once

#include <QByteArray>
#include <QStringList>

namespace ovidane {

// A playlist: a text file naming one video file on each line, read as UTF-8
// (as Latin-1 when it is not UTF-8), with LF or CR LF line ends. Blank lines
// name nothing.
class Playlist
{
public:
    static QStringList entries(const QByteArray &bytes);
};

} // namespace ovidane
