#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The per-user settings store: (application, section, key) -> text, as the
// original's GetSetting/SaveSetting. One INI file per application name
// ("<root>/<application>.ini", root being "sorvanta-suite" in the user's
// configuration folder); tests redirect the folder with setRoot().
// Like the registry it stands in for, names are found without regard to case:
// a value saved under "Settings"/"CharacterSet" is read as "settings"/"characterset",
// and saving keeps the spelling already on file.
// Keys and sections may hold blanks; a "/" in a section nests a group.
class SettingsStore
{
public:
    static QString GetSetting(const QString &application, const QString &section, const QString &key,
                              const QString &defaultValue = {});
    // Written to disk before returning; false when the file cannot be written.
    static bool SaveSetting(const QString &application, const QString &section, const QString &key,
                            const QString &value);
    // An empty key deletes the whole section.
    static void DeleteSetting(const QString &application, const QString &section, const QString &key = {});
    // The keys of a section, as spelled on file.
    static QStringList keys(const QString &application, const QString &section);

    // Folder holding the INI files; empty restores the user's configuration folder.
    static void setRoot(const QString &folder);
    static QString root();
    static QString fileOf(const QString &application);
};

} // namespace platform
