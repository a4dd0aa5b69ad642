#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace runner::shell {

class fCodes;

// The runner's main window: the experimenter's side of the runner. It reads
// the runner's settings and the default preference file when it loads,
// chooses what to run, keeps the recent-run list and the list of preference
// files, and ends the program when it unloads.
class fBlue : public QMainWindow
{
    Q_OBJECT

public:
    explicit fBlue(QWidget *parent = nullptr);
    ~fBlue() override;

    // The window's load (settings, preferences, recent list, screen size); does not show it.
    void Load();
    // Shows the window in the state "WindowState" asked for.
    void ShowWindow();

    // ---- Run selection ----
    void mRunAgain_Click(int index);
    void mRunExperiment_Click();
    void GetDB(const QString &title, const QString &filter);
    void mRunQuestionnaire_Click();
    void WriteLastExperiment();
    void ReadLastExperiment();
    void RunRecentExp();
    bool CheckPP() const;
    // Saves the current folder and the window state, then ends the program.
    void Form_Unload();

    // ---- Preferences ----
    // An empty name reloads the preference file in use, any other name loads
    // that QuickStyle (".svq" appended to the caller's variable when missing).
    void LoadPreferences(QString &styleName);
    void RefreshPreferencesMenu();
    // Status panel 3 ("Edit On" / "Edit Off") and the logo after the preferences.
    void ShowEditModeAndLogo();

    // ---- What the codes dialog and the session engine use ----
    void SetStatusPanel(int panel, const QString &text); // panels 1..5
    QString StatusPanel(int panel) const;
    fCodes *CodesDialog() const;
    void UnloadCodesDialog();
    QStringList RecentEntries() const { return m_recent; }
    // The main window's state as the system numbers it: 0 normal, 1 minimised, 2 maximised.
    qint16 WindowStateNumber() const;
    void SetWindowStateNumber(qint16 state);

    QAction *action(const QString &objectName) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {});
    void toggleSetting(QAction *item, const QString &key, bool &field);
    void chooseCharacterSet(int number);
    void checkCharacterSet(int number);
    void mGetOptions_Click();
    void placePictures();
    void loadCodesDialog();
    void settleChosenPath();
    void updateClock();
    bool enterFolder(const QString &folder);

    QLabel *Image1;
    QLabel *Image2;
    QList<QLabel *> m_panels;
    QList<QAction *> mRunAgain; // (1) to (5) at 0..4
    QList<QAction *> mnuPref;   // (0) to (10)
    QList<QPair<int, QAction *>> mCharsets;
    QAction *mFileBar = nullptr;
    QAction *mblank = nullptr;
    QAction *mRightAlign = nullptr;
    QStringList m_recent;
    QPointer<fCodes> m_codes;
    QTimer *m_clock;
    QString m_windowStateSetting = QStringLiteral("2");
    QString m_dialogFolder;
    bool m_firstResize = true;
    bool m_unloading = false;
};

} // namespace runner::shell
