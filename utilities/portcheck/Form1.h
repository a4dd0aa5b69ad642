#pragma once

#include <QWidget>

namespace strobix {

// Strobix's start window: it lives as long as the program, and its one
// button ends it.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
};

} // namespace strobix
