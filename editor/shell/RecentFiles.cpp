#include "editor/shell/RecentFiles.h"

#include "platform/SettingsStore.h"

namespace editor {

namespace {
const QString application = QStringLiteral("Sorvanta Experiment Editor");
const QString section = QStringLiteral("Recent Files");
} // namespace

QStringList RecentFiles::read()
{
    QStringList entries;
    for (int i = 1; i <= Size; ++i)
        entries.append(platform::SettingsStore::GetSetting(application, section, QString::number(i)));
    return entries;
}

bool RecentFiles::addClosedDocument(const QString &caption)
{
    if (caption.isEmpty() || caption.left(8).compare(QLatin1String("untitled"), Qt::CaseInsensitive) == 0)
        return false;
    const QStringList entries = read();
    if (entries.contains(caption))
        return false;
    for (int k = Size; k >= 2; --k)
        platform::SettingsStore::SaveSetting(application, section, QString::number(k), entries.at(k - 2));
    platform::SettingsStore::SaveSetting(application, section, QStringLiteral("1"), caption);
    return true;
}

bool RecentFiles::split(const QString &entry, QString &title, QString &path)
{
    const qsizetype at = entry.indexOf(QLatin1String(" -- "));
    if (entry.isEmpty() || at < 0)
        return false;
    title = entry.left(at);
    path = entry.mid(at + 4);
    return true;
}

} // namespace editor
