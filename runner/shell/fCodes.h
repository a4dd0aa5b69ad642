#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace runner::shell {

class fBlue;

// "Enter Codes": stands between the choice of a run and the session. It
// settles the data root, warns about read-only data files, loads the session
// window, takes the subject and condition (typed, from the command line or
// from the automatic start list), records the main window's geometry and
// hands the run to the experiment reader.
class fCodes : public QDialog
{
    Q_OBJECT

public:
    explicit fCodes(fBlue *main);

    // The dialog's load: ends either in an automatic OK or with the dialog shown modally.
    void Load();
    bool CheckAutoStart();
    void bOK_Click();
    // Abandons the chosen run (the close box, a failed read, the end of a session).
    void Unload();

    bool VerifySubjectId() const { return m_verifySubjectId; }

    void reject() override; // Escape does nothing; the close box unloads

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settleDataRoot();
    void warnReadOnlyData();
    void cbData_Click();
    void CheckEdit_Click();
    void showForTypedCodes();

    fBlue *m_main;
    bool m_verifySubjectId = false;
    bool m_unloaded = false;
    QFrame *SSPanel2;
    QLineEdit *TextSubject;
    QLineEdit *TextCondition;
    QCheckBox *CheckEdit;
    QPushButton *cbData;
    QPushButton *bOK;
    QPushButton *cbHelp;
};

} // namespace runner::shell
