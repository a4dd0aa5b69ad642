#pragma once

#include <QSet>
#include <QString>

namespace docfiles {

// The editor instance's own folder for working copies and save scratch
// files, made inside the installed "temp" folder. Each instance has its own,
// so an editor that empties its folder on exit never touches the working
// copies of another editor running beside it.
class WorkingFolder
{
public:
    // tempRoot: the editor folder's "temp" folder, which the installation
    // provides; it is not created here. When it is missing the folder is not
    // valid and every working copy made in it fails as a full disk would.
    explicit WorkingFolder(const QString &tempRoot);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }

    // A fresh working path named by the millisecond counter plus extension
    // (".exp", ".que", or the last four characters of the document's path).
    // A name already handed out or present on disk moves on to the next
    // counter value, so two documents opened in one millisecond never share.
    QString newWorkingPath(const QString &extension);
    QString scratchPath(const QString &name) const;

    // Deletes every file of the instance's folder and the folder itself.
    void removeAll();

private:
    QString m_path;
    bool m_valid = false;
    QSet<QString> m_issued;
};

} // namespace docfiles
