#pragma once

#include "utilities/micmeter/SoundCapture.h"
#include "utilities/micmeter/cTimeIt.h"

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace tonnary {

// Tonnary's window: the live microphone level, a spoken reaction time
// against the threshold, and the threshold itself ("MicSensitivity"), which
// the runner's voice key reads.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The window's load: mixer, stored threshold, capture.
    void Load();

    static int StoredSensitivity();
    // The level bar's width for a level on the 0..128 scale.
    static int barWidth(int level, int fullWidth);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Run { Idle, Monitoring, PreWait, Measuring };

    void cbMonitor_Click();
    void cbTestRT_Click();
    void cbSave_Click();
    void Slider1_Change(int value);
    void poll();
    void finishMonitor();
    void finishTest();
    void endRun();
    void setGrey(QLabel *label, bool grey);
    void mRec_Click();
    void mLevels_Click();
    void mDX_Click();
    void startTool(const QStringList &candidates, const QString &hint, const QString &title);

    SoundCapture m_sound;
    cTimeIt m_stopwatch;
    Run m_run = Run::Idle;
    int m_sensitivity = 2;
    int m_fullBarWidth = 0;
    bool m_inputSeen = false;
    bool m_changed = false;
    int m_level = 0;

    QPushButton *m_cbMonitor;
    QPushButton *m_cbTestRT;
    QPushButton *m_cbSave;
    QLabel *m_lSensitivity;
    QSlider *m_slider1;
    QFrame *m_shape2;
    QFrame *m_shape1;
    QLabel *m_lMicLevel;
    QTimer *m_poll;
};

} // namespace tonnary
