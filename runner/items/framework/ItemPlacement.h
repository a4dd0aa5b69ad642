#pragma once

#include "runner/engine/MainWindowGeometry.h"
#include "runner/items/framework/EngineNames.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace runner::items {

// Places an item window over the area the experimenter's main window had
// when the session began, keeps every control's share of the window and
// scales fonts with the window's height.
class ItemPlacement
{
public:
    // CurrentItemForm := ActiveItemForm, record the ratios, take the main
    // window's state and rectangle, apply the ratios, then the pointer rule.
    static void PlaceItemForm();
    // Both act on ActiveItemForm.
    static void RecordLayoutRatios();
    static void ApplyLayoutRatios();
    static float FontScaleFactor();

    // The pieces, on a given window.
    static void recordLayoutRatios(QWidget *window);
    static void applyLayoutRatios(QWidget *window);
    static void placeWindow(QWidget *window, const MainWindowGeometry &geometry);
    // The "-mouse" / "+mouse" codes of the given sources, in order.
    static void applyPointerRule(const QStringList &sources);
    // The sources the pointer rule reads for the current item or file entry.
    static QStringList pointerSources();
};

} // namespace runner::items
