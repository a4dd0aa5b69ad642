#include "editor/shell/EditorCatalogue.h"

#include "platform/Database.h"
#include "platform/DialogService.h"

namespace editor {

namespace {

// A Boolean column must hold a value: a Null stops the load as the engine's
// conversion error would.
bool flag(const platform::Recordset &rows, const QString &field)
{
    const QVariant value = rows.value(field);
    if (value.isNull())
        throw platform::DatabaseError(platform::DatabaseErrorKind::Sql,
                                      QStringLiteral("Invalid use of Null in field ") + field);
    return value.toLongLong() != 0;
}

QString text(const platform::Recordset &rows, const QString &field)
{
    return rows.value(field).toString();
}

// Each table of the catalogue must hold rows: an empty one is a broken
// installation, reported as the engine reports a read without a current row.
platform::Recordset rowsOf(const platform::Database &db, const QString &sql)
{
    platform::Recordset rows = db.query(sql);
    if (rows.eof())
        throw platform::DatabaseError(platform::DatabaseErrorKind::NoCurrentRecord,
                                      QStringLiteral("No current record."));
    return rows;
}

} // namespace

EditorCatalogue::EditorCatalogue() : m_itemTypes(1), m_categories(1) {}

void EditorCatalogue::LoadCatalogue(const QString &databasePath)
{
    const platform::Database db = platform::Database::open(databasePath, platform::Database::Mode::ReadOnly);

    QList<ItemTypeRecord> itemTypes(1);
    platform::Recordset types = rowsOf(db, QStringLiteral("select * from [ItemTypes] order by [ItemType]"));
    for (types.moveFirst(); !types.eof(); types.moveNext()) {
        ItemTypeRecord record;
        record.ItemType = text(types, QStringLiteral("ItemType"));
        record.WordingOpt = flag(types, QStringLiteral("WordingOpt"));
        record.BackGroundOpt = flag(types, QStringLiteral("BackGroundOpt"));
        record.BackSoundOpt = flag(types, QStringLiteral("BackSoundOpt"));
        record.BackVideoOpt = flag(types, QStringLiteral("BackVideoOpt"));
        record.FileNameOpt = flag(types, QStringLiteral("FileNameOpt"));
        record.WriteasNumOpt = flag(types, QStringLiteral("WriteasNumOpt"));
        record.ScaleOpt = flag(types, QStringLiteral("ScaleOpt"));
        record.FileNameReq = flag(types, QStringLiteral("FileNameReq"));
        record.ParValReq = flag(types, QStringLiteral("ParValReq"));
        record.WriteDataDef = flag(types, QStringLiteral("WriteDataDef"));
        record.WriteasNumDef = flag(types, QStringLiteral("WriteasNumDef"));
        record.ParValDef = text(types, QStringLiteral("ParValDef"));
        record.WordEqFile = flag(types, QStringLiteral("WordEqFile"));
        itemTypes.append(record);
    }

    QList<docfiles::FileCategoryRecord> categories(1);
    platform::Recordset names = rowsOf(db, QStringLiteral("select * from [FileCategories] order by [FileCategory]"));
    for (names.moveFirst(); !names.eof(); names.moveNext())
        categories.append({text(names, QStringLiteral("FileCategory")), {}});

    platform::Recordset extensions =
        rowsOf(db, QStringLiteral("select * from [FileExtensions] order by [FileExtension]"));
    for (extensions.moveFirst(); !extensions.eof(); extensions.moveNext()) {
        const QVariant valid = extensions.value(QStringLiteral("Valid"));
        if (!valid.isNull() && valid.toLongLong() == 0)
            continue;
        const QString category = text(extensions, QStringLiteral("FileCategory"));
        auto found = std::find_if(categories.begin() + 1, categories.end(),
                                  [&](const docfiles::FileCategoryRecord &c) { return c.Name == category; });
        if (found == categories.end()) {
            platform::MsgBox(QStringLiteral("Error: Unknown File Category"), platform::Msg::OkOnly);
            continue;
        }
        found->Extensions.append(text(extensions, QStringLiteral("FileExtension")));
    }

    m_itemTypes = itemTypes;
    m_categories = categories;
    m_pickerCategories = categories.mid(1);
}

int EditorCatalogue::findItemType(const QString &itemType) const
{
    for (int i = 1; i < m_itemTypes.size(); ++i) {
        if (m_itemTypes.at(i).ItemType == itemType)
            return i;
    }
    return 0;
}

} // namespace editor
