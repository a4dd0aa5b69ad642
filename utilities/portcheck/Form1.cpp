#include "utilities/portcheck/Form1.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace strobix {

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Strobix"));
    auto *button = new QPushButton(QStringLiteral("Click to end Strobix"), this);
    button->setObjectName(QStringLiteral("Command1"));
    connect(button, &QPushButton::clicked, qApp, &QApplication::quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(button);
}

} // namespace strobix
