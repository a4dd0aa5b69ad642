#include "runner/items/web/BrowserButtons.h"

#include "platform/PathHelper.h"
#include "platform/TextCodec.h"

namespace runner::items {

const QStringList &BrowserButtons::all()
{
    static const QStringList buttons = {QStringLiteral("Back"),    QStringLiteral("Forward"), QStringLiteral("Stop"),
                                        QStringLiteral("Refresh"), QStringLiteral("Home"),    QStringLiteral("Search")};
    return buttons;
}

QStringList BrowserButtons::fromLines(const QStringList &lines)
{
    QStringList shown;
    for (const QString &button : all()) {
        const QString word = button.toLower();
        for (const QString &line : lines) {
            if (line.contains(word) && line.contains(QLatin1String("true"))) {
                shown.append(button);
                break;
            }
        }
    }
    return shown;
}

QStringList BrowserButtons::fromFolder(const QString &experimentFolder)
{
    QStringList lines;
    const QString path =
        platform::PathHelper::resolve(platform::PathHelper::join(experimentFolder, QStringLiteral("browser.txt")));
    if (!platform::TextCodec::readLines(path, lines))
        return {};
    return fromLines(lines);
}

} // namespace runner::items
