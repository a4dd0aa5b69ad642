#include "editor/documents/GridCopyBuffer.h"

namespace editor {

GridCopyBuffer &GridCopyBuffer::editorBuffer()
{
    static GridCopyBuffer buffer;
    return buffer;
}

} // namespace editor
