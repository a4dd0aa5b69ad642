#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace runner::items {

// How the framework reaches the controls of an item window: by object name,
// as the window's design names them ("lQuestion", "Picture1", and control
// arrays as "lText(1)" .. "lText(12)").
class ItemControls
{
public:
    // The window's controls in a fixed order (depth first, creation order):
    // every named descendant widget, without Qt's own inner widgets (names
    // beginning "qt_") and without the insides of the button bar and of web
    // browsers, which manage their own children.
    static QList<QWidget *> controls(QWidget *window);

    static QWidget *find(QWidget *window, const QString &name);
    template <typename T> static T *find(QWidget *window, const QString &name)
    {
        return qobject_cast<T *>(find(window, name));
    }

    // "lText", 3 -> "lText(3)"
    static QString arrayName(const QString &base, int index);

    // Whether the control shows text in a font of its own (labels, buttons,
    // text boxes); picture boxes, frames and browsers have no font here.
    static bool hasFont(const QWidget *control);
};

} // namespace runner::items
