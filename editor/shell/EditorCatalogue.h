#pragma once

#include "docfiles/FileCategoryRecord.h"
#include "editor/shell/ItemTypeRecord.h"

#include <QList>
#include <QString>

namespace editor {

// The item types and file categories of the installed "Settings.mdb", read
// once at start-up and unchanged afterwards. Both lists keep the system's
// numbering: entry 0 is the empty "no type" / "no category" entry, entries 1
// to the count hold the rows in the database's order.
class EditorCatalogue
{
public:
    EditorCatalogue();

    // Reads the whole catalogue. A missing or unreadable database, a missing
    // or empty table, a missing field, or a Null flag throws
    // platform::DatabaseError; an extension naming an unknown category shows
    // "Error: Unknown File Category" and is left out.
    void LoadCatalogue(const QString &databasePath);

    const QList<ItemTypeRecord> &ItemTypeCatalogue() const { return m_itemTypes; }
    int ItemTypeCount() const { return int(m_itemTypes.size()) - 1; }
    const QList<docfiles::FileCategoryRecord> &FileCategoryCatalogue() const { return m_categories; }
    int FileCategoryCount() const { return int(m_categories.size()) - 1; }

    // Entries 1 to FileCategoryCount, as the media file picker walks them.
    const QList<docfiles::FileCategoryRecord> &fileCategories() const { return m_pickerCategories; }

    // Index of the first type whose ItemType equals the text exactly; 0 when none.
    int findItemType(const QString &itemType) const;

private:
    QList<ItemTypeRecord> m_itemTypes;
    QList<docfiles::FileCategoryRecord> m_categories;
    QList<docfiles::FileCategoryRecord> m_pickerCategories;
};

} // namespace editor
