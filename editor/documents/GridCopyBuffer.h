#pragma once

#include <QStringList>

namespace editor {

// The editor's one copy buffer of grid cells, shared by every document
// window: the texts of the copied block row by row, its shape, and whether
// whole rows or whole columns were copied.
class GridCopyBuffer
{
public:
    static constexpr int MaxCells = 32767;

    QStringList cells;
    int rowCount = 0;
    int columnCount = 0;
    bool wholeRows = false;
    bool wholeColumns = false;

    static GridCopyBuffer &editorBuffer();
};

} // namespace editor
