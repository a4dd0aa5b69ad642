#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace runner::items {

// The splash window: shown on top of everything for up to three seconds at
// an interactive start while the main window loads behind it; loaded without
// being shown at a command-line start, where its unload runs the
// command-line parse.
class fSplash : public QWidget
{
    Q_OBJECT

public:
    fSplash();

    // What the runner's start-up runs: a new splash window, shown (`shown`)
    // or only loaded (a command-line start). The window removes itself.
    static void Start(bool shown);

    // Interactive start: the window is shown (running its load) and kept topmost.
    void ShowSplash();
    // The load step; at a command-line start it unloads the window at once.
    void Load();
    // The unload: the command-line parse, then the window goes.
    void Unload();

    QString versionText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void closeSplash();

    QLabel *m_image1;
    QLabel *m_lblversion;
    QTimer m_timer1;
    QTimer m_timer2;
    bool m_unloaded = false;
};

} // namespace runner::items
