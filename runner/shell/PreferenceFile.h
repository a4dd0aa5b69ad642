#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace runner::engine {
struct PreferenceSet;
} // namespace runner::engine

namespace runner::shell {

// The layout of preference (".svp") and QuickStyle (".svq") files: a table
// "Options" whose first record holds the svs_ fields. Only that record is
// read or written; further records are left alone.
class PreferenceFile
{
public:
    enum class Result { Ok, NotFound, Failed };

    static platform::TableDef optionsTable();

    // Reads the first record into `set`, every field on its own: a missing
    // field or a null value leaves its value as it was. With allFields false
    // only the fonts and colours are taken (a QuickStyle, or a reload while a
    // session file is current).
    static Result read(const QString &path, engine::PreferenceSet &set, bool allFields);
    // Creates a new file holding one record with these values (never replaces a file).
    // The password is given in the clear and stored as its salted hash.
    static void create(const QString &path, const engine::PreferenceSet &set, const QString &clearPassword,
                       bool doubleClickToEnd = false);

    // Padded with blanks or cut to exactly three characters.
    static QString fixStationCode(const QString &code);
    // ".svq" appended unless the name already ends with it, in any letter case.
    static QString withQuickStyleExtension(const QString &name);

    // The "*.svp" names of a folder in its listing order.
    static QStringList preferenceFiles(const QString &stylesFolder);
    static QString stylesFolder(); // <program folder>/styles
};

} // namespace runner::shell
