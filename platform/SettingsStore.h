#pragma once

#include <QString>

namespace platform {

// The per-user settings store: (application, section, key) -> text, as the
// original's GetSetting/SaveSetting. One INI file per application name in the
// user's configuration folder; tests redirect the folder with setRoot().
class SettingsStore
{
public:
    static QString GetSetting(const QString &application, const QString &section,
                              const QString &key, const QString &defaultValue = {});
    static void SaveSetting(const QString &application, const QString &section,
                            const QString &key, const QString &value);
    static void DeleteSetting(const QString &application, const QString &section,
                              const QString &key = {});
    static QStringList keys(const QString &application, const QString &section);

    // Folder holding the INI files; empty restores the user's configuration folder.
    static void setRoot(const QString &folder);
    static QString root();
    static QString fileOf(const QString &application);
};

} // namespace platform
