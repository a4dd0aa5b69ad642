#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTimer;

namespace runner::shell {

// Stands between the end of a session and the return to the main window when
// the preferences set a session password: the participant cannot leave the
// session screen without the experimenter. There is deliberately no way out
// but the password (no close button, no key combination).
class fPassword : public QDialog
{
    Q_OBJECT

public:
    // prompt: message 117; storedPassword: the preference file's svs_password (a hash).
    fPassword(const QString &prompt, const QString &storedPassword, QWidget *parent = nullptr);

    void reject() override; // Escape and the window manager's close do nothing

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tryPassword();

    QString m_stored;
    bool m_accepted = false;
    QLabel *Label1;
    QLineEdit *Text1;
    QTimer *Timer1;
};

} // namespace runner::shell
