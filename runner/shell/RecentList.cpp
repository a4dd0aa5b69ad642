#include "runner/shell/RecentList.h"

#include "platform/PathHelper.h"
#include "platform/TextCodec.h"

namespace runner::shell {

QString RecentList::defaultFile()
{
    return platform::PathHelper::programPath(QStringLiteral("\\ini\\lastexp.ini"));
}

QStringList RecentList::read(const QString &file)
{
    QStringList lines;
    if (!platform::TextCodec::readLines(file, lines))
        return {};
    if (lines.size() > MaxRead)
        lines.resize(MaxRead);
    return lines;
}

bool RecentList::write(const QString &file, const QString &experimentPath)
{
    QStringList previous = read(file);
    // Empty places are written as empty lines, so the file always holds six lines.
    while (previous.size() < MaxShown)
        previous.append(QString());
    QStringList lines{experimentPath};
    for (int i = 0; i < MaxShown; ++i) {
        if (previous[i] != experimentPath)
            lines.append(previous[i]);
    }
    return platform::TextCodec::writeLines(file, lines);
}

} // namespace runner::shell
