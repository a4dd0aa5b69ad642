#pragma once

#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QPainter;
class QPagedPaintDevice;

namespace conflura {

// The path list: kept in sorted order (without regard to case) as entries
// arrive from list files or drops; entries cannot be typed in.
class PathList : public QListWidget
{
    Q_OBJECT
public:
    explicit PathList(QWidget *parent = nullptr);
    void addSorted(const QString &path);
    QStringList entries() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Conflura's one window: the list of files to merge, its list files, the
// header option and the merge.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    // Writes the sample list and reads the settings, as at every start.
    void Load();

    PathList *list() const { return m_list; }
    QString listFile() const { return m_listFile; }
    QString mergedFile() const { return m_mergedFile; }
    bool includeHeaders() const;

    // The lines of the printed page, and the page itself on any paged device
    // (false when the device could not be printed on).
    QStringList printLines() const;
    bool printOn(QPagedPaintDevice &device) const;

    void mNewList_Click();
    void mOpenFile_Click();
    void mClearWindow_Click();
    void mSaveList_Click();
    void mSaveListAs_Click();
    void mPrint_Click();
    void mMerge_Click();
    void mLaunchExplorer_Click();
    void mExit_Click();
    void mHelpTopics_Click();
    void mAbout_Click();

    static constexpr const char *Title = "Conflura";

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setHeaderOption(bool include);
    QString initDir() const;
    void storeInitDir(const QString &file);
    bool writeList(const QString &path);

    PathList *m_list = nullptr;
    QLabel *m_panelText = nullptr;
    QLabel *m_panelTime = nullptr;
    QLabel *m_panelDate = nullptr;
    QAction *m_includeHeaders = nullptr;
    QAction *m_skipHeaders = nullptr;
    QString m_listFile;
    QString m_mergedFile;
};

class fAbout : public QDialog
{
    Q_OBJECT
public:
    explicit fAbout(QWidget *parent = nullptr);
};

} // namespace conflura
