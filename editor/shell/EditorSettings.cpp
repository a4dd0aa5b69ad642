#include "editor/shell/EditorSettings.h"

#include "editor/shell/EditorContext.h"
#include "editor/shell/ResourceStrings.h"
#include "editor/shell/frmMain.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace editor {

const QString EditorSettings::Application = QStringLiteral("Sorvanta Experiment Editor");
const QString EditorSettings::Section = QStringLiteral("Settings");

QString EditorSettings::get(const QString &key, const QString &defaultValue)
{
    return platform::SettingsStore::GetSetting(Application, Section, key, defaultValue);
}

void EditorSettings::save(const QString &key, const QString &value)
{
    platform::SettingsStore::SaveSetting(Application, Section, key, value);
}

bool EditorSettings::getBool(const QString &key, bool defaultValue)
{
    const QString value = get(key).trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number != 0 : defaultValue;
}

float EditorSettings::getSingle(const QString &key, float defaultValue)
{
    bool ok = false;
    const float value = get(key).trimmed().toFloat(&ok);
    return ok ? value : defaultValue;
}

namespace {
QScreen *screenOf(const QWidget &widget)
{
    QScreen *screen = widget.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}
} // namespace

double EditorSettings::twipsPerPixelX(const QWidget &widget)
{
    QScreen *screen = screenOf(widget);
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double EditorSettings::twipsPerPixelY(const QWidget &widget)
{
    QScreen *screen = screenOf(widget);
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

void EditorSettings::LoadResStrings(frmMain &main)
{
    auto numeric = [](const QString &text, int &id) {
        bool ok = false;
        id = text.toInt(&ok);
        return ok && id >= -32768 && id <= 32767 && ResourceStrings::contains(id);
    };
    int id = 0;
    for (QAction *item : main.menuItems()) {
        if (numeric(item->text(), id))
            item->setText(ResourceStrings::LoadResString(id));
    }
    for (QAction *button : main.toolbarButtons()) {
        if (numeric(button->toolTip(), id))
            button->setToolTip(ResourceStrings::LoadResString(id));
    }
}

void EditorSettings::LoadMainWindowSettings(frmMain &main)
{
    LoadResStrings(main);

    const double tppX = twipsPerPixelX(main);
    const double tppY = twipsPerPixelY(main);
    double left = getSingle(QStringLiteral("MainLeft"), 1000);
    double top = getSingle(QStringLiteral("MainTop"), 1000);
    double width = getSingle(QStringLiteral("MainWidth"), float(640 * tppX));
    double height = getSingle(QStringLiteral("MainHeight"), float(480 * tppY));
    QScreen *screen = screenOf(main);
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (left < 0)
        left = 1;
    if (left > area.width() * tppX)
        left = 1;
    if (top < 0)
        top = 1;
    if (top > area.height() * tppY)
        top = 1;
    if (width < 640 * tppX)
        width = 640 * tppX;
    if (height < 480 * tppY)
        height = 480 * tppY;
    main.move(int(left / tppX + 0.5), int(top / tppY + 0.5));
    main.resize(int(width / tppX + 0.5), int(height / tppY + 0.5));

    main.menuItem(QStringLiteral("mnuFullPaths"))->setChecked(getBool(QStringLiteral("FullPaths"), false));
    main.menuItem(QStringLiteral("mnuRelativePaths"))->setChecked(getBool(QStringLiteral("RelativePaths"), true));

    main.setCommonDialogFolder(get(QStringLiteral("InitDir"), main.context().editorFolder));
    main.LoadRecentFilesMenu();
}

void EditorSettings::SaveMainWindowSettings(frmMain &main)
{
    if (main.isMinimized())
        return;
    const double tppX = twipsPerPixelX(main);
    const double tppY = twipsPerPixelY(main);
    save(QStringLiteral("MainLeft"), QString::number(float(main.x() * tppX)));
    save(QStringLiteral("MainTop"), QString::number(float(main.y() * tppY)));
    save(QStringLiteral("MainWidth"), QString::number(float(main.width() * tppX)));
    save(QStringLiteral("MainHeight"), QString::number(float(main.height() * tppY)));
    auto truth = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
    save(QStringLiteral("FullPaths"), truth(main.menuItem(QStringLiteral("mnuFullPaths"))->isChecked()));
    save(QStringLiteral("RelativePaths"), truth(main.menuItem(QStringLiteral("mnuRelativePaths"))->isChecked()));
}

} // namespace editor
