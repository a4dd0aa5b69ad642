#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace trimvale {

// Trimvale's one window: records the joystick's far-left and far-right X
// positions, tries the range on a slider and saves it to "settings.txt" in
// the program's folder, where the runner's on-line rating reads it.
class fOnLine : public QWidget
{
    Q_OBJECT

public:
    using Reader = std::function<std::optional<std::uint32_t>()>;

    // `folder` holds settings.txt; `readX` reads joystick 0's X position.
    fOnLine(const QString &folder, Reader readX, QWidget *parent = nullptr);

    // The window's load: the file into the boxes, the slider centred, the
    // first reading. False when there is no joystick (the message was shown):
    // the program then ends.
    bool Load(bool joystickPresent);

    QString settingsPath() const;

    // The slider position for X within [left, right] on 0..1000; nothing
    // when the range is empty.
    static std::optional<int> sliderValue(double x, double left, double right, int minimum, int maximum);

private:
    void cmdSetLeft_Click();
    void cmdSetRight_Click();
    void cmdTest_Click();
    void cmdSave_Click();
    void timerLeft_Timer();
    void timerRight_Timer();
    void timerTest_Timer();
    void readJoystick();
    // Both boxes as whole numbers above 0, or the "Set Values First" message.
    bool boxesHoldRange(double &left, double &right) const;

    QString m_folder;
    Reader m_readX;
    std::int64_t m_left = 0;
    std::int64_t m_right = 0;
    std::uint32_t m_x = 0;

    QPushButton *m_cmdSetLeft;
    QPushButton *m_cmdSetRight;
    QPushButton *m_cmdTest;
    QPushButton *m_cmdSave;
    QLabel *m_label1;
    QLineEdit *m_txtLeft;
    QLineEdit *m_txtRight;
    QSlider *m_slider1;
    QTimer *m_timerLeft;
    QTimer *m_timerRight;
    QTimer *m_timerTest;
};

} // namespace trimvale
