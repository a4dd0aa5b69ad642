#pragma once

#include "runner/engine/PreferenceSet.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace runner::shell {

class fBlue;

// The preference editor: edits a preference (".svp") or QuickStyle (".svq")
// file through the scratch copy "styles\temp.svp" of the program folder,
// whose first record the window shows; the copy becomes a real file only on
// Save or Save As. In QuickStyle mode only the fonts and colours are shown.
// The exit password is typed into a masked box and kept only as its salted
// hash; font and colour choices reach the running session only when the
// file in use is saved.
class fOptions : public QDialog
{
    Q_OBJECT

public:
    // The font and colour dialogs; tests answer them by script.
    using ColourChooser = std::function<std::optional<QColor>(const QColor &initial)>;
    using FontChooser = std::function<std::optional<QFont>(const QFont &initial)>;
    static void setChoosers(ColourChooser colour, FontChooser font); // empty: Qt's dialogs

    // mainWindow may be null (no status bar or logo to update).
    fOptions(fBlue *mainWindow, bool quickStyleMode, QWidget *parent = nullptr);
    ~fOptions() override;

    bool QuickStyleMode() const { return m_quickStyleMode; }
    QString EditedPreferenceFile() const { return m_edited; }
    static QString ScratchPath(); // <program folder>/styles/temp.svp

    void ShowPreferenceRecord();
    // The scratch record into the runner's preferences, and the main window's
    // edit panel and logo after them.
    void ApplyEditingPrefs();
    void Save();
    void SaveAs();
    void Open();
    void DeleteFile();
    // "" when cancelled.
    QString BrowseForFolder(const QString &title);

    // Item box entries, in their order.
    static QStringList ItemEntries();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // The name `lTarget` shows for the sample area that holds `area`.
    QString targetAt(QWidget *area) const;
    enum class Colour { QuestionBack, InputBack, QuestionText, InputText };
    void buildRunTab(QWidget *tab);
    void buildSampleTab(QWidget *tab);
    void buildMiscTab(QWidget *tab);
    bool copyInto(const QString &from, const QString &to);
    bool openScratch(const QString &from);
    void commitPendingEdits();
    // The sample texts and areas in the record's fonts and colours.
    void showSample();
    void writeRecord(const QVariantMap &values);
    void chooseColour(Colour which);
    void chooseFont(int target);
    void itemChosen(int index);
    void updateCaption();
    static bool endsWith(const QString &name, const char *extension);

    fBlue *m_main;
    bool m_quickStyleMode;
    bool m_recordShown = false;
    QString m_edited;
    int m_sampleTarget = 0;
    engine::PreferenceSet m_record;
    QString m_storedPassword;
    bool m_passwordEdited = false;

    QTabWidget *SSTab1 = nullptr;
    QCheckBox *chkEditMode = nullptr;
    QCheckBox *chkHideRats = nullptr;
    QCheckBox *chkDisable = nullptr;
    QCheckBox *chkClicktoEnd = nullptr;
    QLineEdit *txAlternateData = nullptr;
    QLineEdit *txMachCode = nullptr;
    QLineEdit *txExitPassword = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *lTarget = nullptr;
    QFrame *panSample = nullptr;
    QFrame *tbQ = nullptr;
    QFrame *tbQ2 = nullptr;
    QLabel *txQ[3] = {};
    QPushButton *bResponse[2] = {};
    QFrame *tbS = nullptr;
    QLabel *txS = nullptr;
    QLineEdit *tbWordDir = nullptr;
    QLineEdit *tbAccessDir = nullptr;
    QMenu *mnuPrefFontChoice = nullptr;
};

} // namespace runner::shell
