#pragma once

#include <QString>

class QWidget;

namespace editor {

class frmMain;

// The main window's part of the editor's settings (application "Sorvanta
// Experiment Editor", section "Settings"): placement, path options and the
// dialog folder, read when the window loads and stored when it closes.
class EditorSettings
{
public:
    static const QString Application; // "Sorvanta Experiment Editor"
    static const QString Section;     // "Settings"

    static QString get(const QString &key, const QString &defaultValue = {});
    static void save(const QString &key, const QString &value);
    static bool getBool(const QString &key, bool defaultValue);
    static float getSingle(const QString &key, float defaultValue);

    // Resource captions, placement, path options, dialog folder, recent menu.
    static void LoadMainWindowSettings(frmMain &main);
    // Stores placement and path options unless the window is minimized.
    static void SaveMainWindowSettings(frmMain &main);
    // Menu items whose caption, and toolbar buttons whose tool tip, is the
    // number of a resource string get that string.
    static void LoadResStrings(frmMain &main);

    static double twipsPerPixelX(const QWidget &widget);
    static double twipsPerPixelY(const QWidget &widget);
};

} // namespace editor
