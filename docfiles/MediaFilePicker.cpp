#include "docfiles/MediaFilePicker.h"

#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentTable.h"
#include "platform/DialogService.h"

namespace docfiles {

namespace {
const QString allFilesEntry = QStringLiteral("All Files (*.*)|*.*");
}

QString MediaFilePicker::entryText(const FileCategoryRecord &category)
{
    QStringList patterns;
    for (const QString &extension : category.Extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return category.Name + QStringLiteral(" (") + patterns.join(QStringLiteral("; ")) + QStringLiteral(")|") +
           patterns.join(QLatin1Char(';')) + QLatin1Char('|');
}

QString MediaFilePicker::filterFor(const QString &category, const QList<FileCategoryRecord> &catalogue)
{
    if (category == QLatin1String("All Files") || category == QLatin1String("Custom") ||
        category == QLatin1String("HTML")) {
        QString filter = allFilesEntry + QLatin1Char('|');
        for (const FileCategoryRecord &entry : catalogue)
            filter += entryText(entry);
        return filter;
    }
    for (const FileCategoryRecord &entry : catalogue) {
        if (entry.Name == category) {
            QString text = entryText(entry);
            text.chop(1);
            return text + QLatin1Char('|') + allFilesEntry;
        }
    }
    return {};
}

QString MediaFilePicker::resultPath(const QString &chosen, const QString &documentFolder, bool fullPaths,
                                    bool relativePaths)
{
    QString result;
    if (fullPaths)
        result = chosen;
    if (relativePaths) {
        if (chosen.startsWith(documentFolder, Qt::CaseSensitive))
            result = chosen.mid(documentFolder.size());
        else
            result = chosen;
    }
    return result;
}

QString MediaFilePicker::BrowseForMediaFile(QString &category, int documentNumber, DocumentHost &host)
{
    const QString filter = filterFor(category, host.fileCategories());
    if (filter.isEmpty()) {
        category.clear();
        return {};
    }
    const QString chosen =
        platform::DialogService::instance().GetOpenFileName(QStringLiteral("Open"), host.dialogFolder(), filter);
    if (chosen.isEmpty())
        return {};
    QString folder;
    if (DocumentTable::instance().contains(documentNumber))
        folder = DocumentTable::instance().record(documentNumber).Folder;
    return resultPath(chosen, folder, host.useFullPaths(), host.useRelativePaths());
}

} // namespace docfiles
