#pragma once

#include <QString>

namespace editor {

// Registers the editor with the desktop as the program for questionnaire
// (".que") and, unless "inquisit.txt" stands in the editor folder, experiment
// (".exp") files: shared MIME info types, a .desktop entry per type with the
// open command and icon, and the user's default application for each type,
// all in the user's data folder. Nothing is ever deleted, and failures are
// ignored.
class FileAssociations
{
public:
    static const QString ExperimentMimeType;    // "application/x-sorvanta-experiment"
    static const QString QuestionnaireMimeType; // "application/x-sorvanta-questionnaire"

    // dataHome: the user's data folder (XDG_DATA_HOME); empty takes the platform's.
    static void RegisterFileTypes(const QString &editorFolder, const QString &executablePath,
                                  const QString &dataHome = {});

    static QString defaultDataHome();
    // The Exec value: the executable quoted as desktop entries require, then " %f".
    static QString openCommand(const QString &executablePath);

private:
    static void registerType(const QString &dataHome, const QString &progId, const QString &description,
                             const QString &mimeType, const QString &extension, const QString &executablePath,
                             const QString &iconPath);
    static void setDefaultApplication(const QString &dataHome, const QString &mimeType, const QString &desktopFile);
};

} // namespace editor
