#pragma once

#include "editor/shell/EditorCatalogue.h"
#include "editor/shell/HelpTopics.h"

#include <QRgb>
#include <QString>

#include <array>

namespace editor {

class DocumentWindowFactory;
class PrintCommands;

// The editor-wide values that start-up prepares and every editor window
// reads: one object for the whole run, handed to the windows.
class EditorContext
{
public:
    // The runner's character set (-1 default); fonts take it when above 0.
    qint16 CharacterSet = -1;
    // Colours of an enabled (0) and a disabled (1) detail field.
    std::array<QRgb, 2> FieldBackColor{0xFFFFFF, 0xE0E0E0};
    std::array<QRgb, 2> FieldForeColor{0x000000, 0x808080};

    EditorCatalogue catalogue;
    HelpTopics help;

    // The folder of "Settings.mdb" and "temp" (the program's "experiment editor").
    QString editorFolder;
    // The editor's executable, for the file associations' open command.
    QString executablePath;

    DocumentWindowFactory *windowFactory = nullptr;
    // Print, page setup, preview and column chooser; none: the commands do nothing.
    PrintCommands *printing = nullptr;
    // Index of the preview zoom list; every document window sets it to 8
    // ("Page Height") as it loads, the page setup's OK stores the choice.
    qint16 PreviewZoomChoice = 8;

    void ShowHelp(const QString &page) const { HelpTopics::ShowHelp(editorFolder, page); }
};

} // namespace editor
