#include "docfiles/WorkingFolder.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>

namespace docfiles {

WorkingFolder::WorkingFolder(const QString &tempRoot)
{
    if (QFileInfo(tempRoot).isDir()) {
        QTemporaryDir dir(QDir(tempRoot).filePath(QStringLiteral("quillet-XXXXXX")));
        if (dir.isValid()) {
            dir.setAutoRemove(false);
            m_path = dir.path();
            m_valid = true;
        }
    }
    if (!m_valid) // a path that cannot exist, so that every copy into it fails
        m_path = QDir(tempRoot).filePath(QStringLiteral("quillet-unavailable"));
}

WorkingFolder::~WorkingFolder()
{
    // An instance that ends without opening anything (a second editor that
    // handed its document over) leaves no empty folder behind. Working copies
    // are never deleted here: only an orderly exit empties the folder.
    if (m_valid)
        QDir().rmdir(m_path);
}

QString WorkingFolder::newWorkingPath(const QString &extension)
{
    auto counter = static_cast<qint32>(platform::timeGetTime());
    for (;;) {
        const QString name = QString::number(counter) + extension;
        const QString full = QDir(m_path).filePath(name);
        if (!m_issued.contains(name) && !QFileInfo::exists(full)) {
            m_issued.insert(name);
            return full;
        }
        counter = counter == std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::min() : counter + 1;
    }
}

QString WorkingFolder::scratchPath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void WorkingFolder::removeAll()
{
    if (m_valid)
        QDir(m_path).removeRecursively();
    m_valid = false;
}

} // namespace docfiles
