#include "runner/shell/fPassword.h"

#include "runner/engine/Twips.h"
#include "runner/shell/PasswordHash.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace runner::shell {

fPassword::fPassword(const QString &prompt, const QString &storedPassword, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_stored(storedPassword),
      Label1(new QLabel(prompt, this)), Text1(new QLineEdit(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("fPassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);
    setFixedSize(engine::Twips::toPixelsX(4080), engine::Twips::toPixelsY(1188));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(7.8);
    Label1->setFont(labelFont);

    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setEchoMode(QLineEdit::Password);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(10.2);
    boxFont.setBold(true);
    Text1->setFont(boxFont);
    // The box must not offer the typed text to the clipboard or an input method's history.
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    Text1->setAttribute(Qt::WA_InputMethodEnabled, false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1);

    connect(Text1, &QLineEdit::returnPressed, this, &fPassword::tryPassword);

    // Whatever the participant clicks, typing keeps reaching the box.
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!Text1->hasFocus())
            Text1->setFocus();
    });
    Timer1->start();
    Text1->setFocus();
}

void fPassword::tryPassword()
{
    if (!PasswordHash::verify(Text1->text(), m_stored))
        return; // a wrong password gives no message; the window simply stays
    m_accepted = true;
    Timer1->stop();
    Text1->clear();
    accept();
}

void fPassword::reject() {}

void fPassword::closeEvent(QCloseEvent *event)
{
    if (m_accepted)
        event->accept();
    else
        event->ignore();
}

} // namespace runner::shell
