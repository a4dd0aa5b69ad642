#include "platform/PathHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString programFolderOverride; // empty: the platform's own folder

// The one entry of `folder` named `name` without regard to case. Several can
// match on a case-sensitive file system ("Face1.jpg" and "face1.JPG"); the
// first in code-point order is taken so that every run picks the same file.
QString findEntry(const QString &folder, const QString &name)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QString found;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || entry < found))
            found = entry;
    }
    return found;
}

} // namespace

QString PathHelper::toNative(const QString &windowsPath)
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');
    return path;
}

bool PathHelper::isAbsolute(const QString &path)
{
    return toNative(path).startsWith(u'/');
}

QString PathHelper::programFolder()
{
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists Qt cannot say where the executable
    // is; the kernel can.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

void PathHelper::setProgramFolder(const QString &folder)
{
    programFolderOverride = folder.isEmpty() ? QString() : QDir::cleanPath(toNative(folder));
}

QString PathHelper::programPath(const QString &windowsRelative)
{
    return resolve(join(programFolder(), windowsRelative));
}

QString PathHelper::join(const QString &folder, const QString &relative)
{
    QString rest = toNative(relative);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    if (folder.isEmpty())
        return QDir::cleanPath(rest);
    if (rest.isEmpty())
        return QDir::cleanPath(toNative(folder));
    // Windows takes ".." apart by the text of the path, as cleanPath does.
    return QDir::cleanPath(toNative(folder) + u'/' + rest);
}

QString PathHelper::resolve(const QString &path)
{
    const QString native = toNative(path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;

    const QString clean = QDir::cleanPath(native);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    // `onDisk` is where the components are looked up; `result` keeps the
    // form of the path given (relative stays relative).
    QString onDisk = absolute ? QStringLiteral("/") : QDir::currentPath();
    QString result = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        QString entry = part;
        if (part != QStringLiteral("..") && !QFileInfo::exists(onDisk + u'/' + part)) {
            entry = findEntry(onDisk, part);
            if (entry.isNull())
                return native;
        }
        if (!onDisk.endsWith(u'/'))
            onDisk += u'/';
        onDisk += entry;
        if (!result.isEmpty() && !result.endsWith(u'/'))
            result += u'/';
        result += entry;
    }
    return result;
}

bool PathHelper::exists(const QString &path)
{
    const QString resolved = resolve(path);
    return !resolved.isEmpty() && QFileInfo::exists(resolved);
}

} // namespace platform
