#include "utilities/keyviewer/Form1.h"

#include "runner/engine/VirtualKey.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace scanlet {

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" KeyCode Finder"));
    auto *label1 = new QLabel(QStringLiteral("Hit a key to find it's keycode:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    QFont big = m_label2->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    m_label2->setFont(big);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(m_label2);
    // No child takes the focus: every key reaches the window.
    setFocusPolicy(Qt::StrongFocus);
    resize(300, 120);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    const int code = runner::engine::VirtualKey::code(event);
    if (code != 0)
        m_label2->setText(QString::number(code));
    event->accept();
}

} // namespace scanlet
