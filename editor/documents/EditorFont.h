#pragma once

#include <QFont>
#include <QString>

namespace editor {

// The editor's font for grids and detail fields, from its settings
// ("FontName", "FontSize", "FontBold", "FontItalic" in section "Settings").
class EditorFont
{
public:
    static QFont fromSettings();

    // The part of a document caption that a dialog shows after its prefix:
    // the whole caption of an untitled document, else the text before the
    // first hyphen (the file name and its blank). False when the caption
    // has no hyphen.
    static bool captionTitle(const QString &caption, QString &title);
};

} // namespace editor
