#pragma once

#include <QString>

namespace editor {

// The editor's string table: the texts of menu items and tool tips whose
// design-time caption is the number of a string.
class ResourceStrings
{
public:
    // The text of an id; empty when the table has none.
    static QString LoadResString(int id);
    static bool contains(int id);
};

} // namespace editor
