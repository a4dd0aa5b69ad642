#pragma once

#include <QStringList>

namespace runner::items {

// The toolbar buttons of the web-page window that the experiment's
// "browser.txt" turns on: a line holding a button's word and "true" (both
// in lower case, as written) shows that button; one line may show several.
class BrowserButtons
{
public:
    // The six buttons in toolbar order.
    static const QStringList &all();
    // The buttons the lines turn on, in toolbar order.
    static QStringList fromLines(const QStringList &lines);
    // The buttons of "browser.txt" in a folder; none when it cannot be read.
    static QStringList fromFolder(const QString &experimentFolder);
};

} // namespace runner::items
