#pragma once

#include "runner/engine/PreferenceSet.h"
#include "runner/items/framework/EngineNames.h"

#include <QString>

class QWidget;

namespace runner::items {

// The fonts and colours of the preference file or QuickStyle in force, put
// on the controls of an item window by name and window.
class ItemStyling
{
public:
    // Which font properties a control takes over.
    enum class FontParts { NameOnly, NameSize, All };

    // Loads the file entry's or the item's QuickStyle (or "off": the
    // preference file again); nothing when neither names one.
    static void applyQuickStyle();
    static void setWindowBlack(QWidget *window);
    static void stylePicture1(QWidget *window);
    static void styleQuestion(QWidget *window);
    // The window-specific controls of fFillBlank, fEssay, the scale and
    // option windows, fThoughtListing and fRank.
    static void styleWindowControls(QWidget *window);

    // One control: font name, character set, alignment, size, bold, italic,
    // text colour, back colour (each step only where asked for).
    static void styleControl(QWidget *control, const PreferenceFont &font, FontParts parts, const qint32 *textColour,
                             const qint32 *backColour, bool rightAlign);
    static void setBackColour(QWidget *control, qint32 colour);
    static void setTextColour(QWidget *control, qint32 colour);
    // Alignment codes of the item texts: 0 left, 1 right, 2 centred.
    static void setAlignment(QWidget *control, int alignment);
    static int alignment(const QWidget *control);
};

} // namespace runner::items
