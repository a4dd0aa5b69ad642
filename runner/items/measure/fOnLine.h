#pragma once

#include "runner/engine/ItemForm.h"
#include "runner/items/framework/EngineNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QEventLoop;

namespace runner::items {

// The on-line rating window ("on-line rating"): a slider the subject moves
// with joystick 0 or the Left and Right keys while the item after the rating
// item runs. Every 100 ms the slider is sampled into one-second bins; when
// the sequencer closes the window one line goes to
// "<DataRoot>\data\<rating item's variable>_online.csv".
//
// The sequencer shows it "modally": ShowModal() returns only when the
// window has closed. The window itself never takes the keyboard or the
// mouse from the item underneath, which is the one waiting for an answer:
// it stays on top without focus, and only the plain Left and Right keys
// that reach a window itself are taken from the application's key events
// while it is open (the item windows give those keys no meaning of their
// own; the experimenter keys always come with Shift, Ctrl or Alt and pass
// through, and so do the keys of a text box that has the focus).
class fOnLine : public QWidget, public ItemForm
{
    Q_OBJECT

public:
    static constexpr int MaxPoints = 12;

    fOnLine();
    ~fOnLine() override;

    QWidget *formWidget() override { return this; }
    QString formName() const override { return objectName(); }
    void Load() override;
    void ShowModal() override;
    void Unload() override;

    QSlider *Slider1() const { return m_slider; }
    QLabel *lSR(int i) const { return m_lSR.at(size_t(i)); }
    QLabel *lPL(int i) const { return m_lPL.at(size_t(i)); }
    // The sampling step of Timer1.
    void Timer1_Timer();
    QString ratingFile() const { return m_file; }

    // The slider value for joystick position x on a calibration from left to
    // right (nothing when outside the slider or when left equals right).
    static std::optional<int> SliderValue(double x, double left, double right, int minimum, int maximum);
    // The line's fields from 8 on: one per second 1..lastSecond.
    static QString SecondValues(double low, const std::vector<qint64> &sums, const std::vector<qint64> &counts,
                                int lastSecond);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void readCalibration();
    // Raises the rating above the windows of the item it rates.
    void keepOnTop();
    void writeLine();

    QSlider *m_slider = nullptr;
    QLineEdit *m_text1 = nullptr;
    QTimer m_timer1;
    std::array<QLabel *, MaxPoints + 1> m_lSR{};
    std::array<QLabel *, MaxPoints + 1> m_lPL{};
    qint32 m_joyLeft = 0;
    qint32 m_joyRight = 0;
    bool m_noJoystick = false;
    qint16 m_scaleLow = 0;
    qint16 m_scaleHigh = 0;
    double m_lowValue = 0; // the number value of point label 1
    std::uint32_t m_ratingStart = 0;
    int m_lastSecond = 0;
    std::vector<qint64> m_sums;
    std::vector<qint64> m_counts;
    bool m_sampling = false;
    bool m_unloaded = false;
    QString m_file;
    QEventLoop *m_modalLoop = nullptr;
};

} // namespace runner::items
