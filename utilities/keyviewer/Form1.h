#pragma once

#include <QWidget>

class QLabel;

namespace scanlet {

// Scanlet's window: shows the Windows virtual-key code of each key pressed
// while it is active, as the runner's item windows see that key.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_label2;
};

} // namespace scanlet
