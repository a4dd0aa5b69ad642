#pragma once

#include <QString>

class QWidget;

namespace runner::items {

class ItemButtonBar;

// The buttons of an item window's bar: GoBack where going back is allowed,
// Continue when the window asks for it, Instruct on the ranking window.
class ItemToolbar
{
public:
    // Both act on Bar1 of ActiveItemForm.
    static void BuildItemToolbar(bool showContinue);
    static void ShowDelayedContinue();

    // P: the main window's width in pixels less 200, in single precision.
    static float continuePosition();
    // "2,<bitmap>,<position>,1", the position in the shortest form of the
    // single-precision value with a point as decimal separator.
    static QString buttonDefinition(const QString &bitmap, float position);
    static QString bitmapFolder();
    static ItemButtonBar *bar(QWidget *window);
};

} // namespace runner::items
