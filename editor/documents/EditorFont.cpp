#include "editor/documents/EditorFont.h"

#include "platform/SettingsStore.h"

namespace editor {

QFont EditorFont::fromSettings()
{
    const QString application = QStringLiteral("Sorvanta Experiment Editor");
    const QString section = QStringLiteral("Settings");
    auto setting = [&](const char *name, const char *fallback) {
        return platform::SettingsStore::GetSetting(application, section, QString::fromLatin1(name),
                                                   QString::fromLatin1(fallback));
    };
    QFont font(setting("FontName", "Arial"));
    const double size = setting("FontSize", "8").toDouble();
    font.setPointSizeF(size > 0 ? size : 8);
    font.setBold(setting("FontBold", "False").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    font.setItalic(setting("FontItalic", "False").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    return font;
}

bool EditorFont::captionTitle(const QString &caption, QString &title)
{
    if (caption.left(8) == QLatin1String("Untitled")) {
        title = caption;
        return true;
    }
    const qsizetype hyphen = caption.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return false;
    title = caption.left(hyphen);
    return true;
}

} // namespace editor
