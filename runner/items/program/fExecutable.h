#pragma once

#include "runner/items/framework/ItemWindow.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace runner::items {

// The program item window: starts a program (an ordinary one, the timing
// product's launcher or the outside experiment program) with a command built
// from the item, keeps the runner's window behind it, and lets the
// participant continue from 5000 ms after the start.
class fExecutable : public ItemWindow
{
    Q_OBJECT

public:
    fExecutable();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // Builds the command of an ordinary program or of the launcher and starts it.
    void Executable();

    QLabel *Label1() const { return m_label1; }
    QTimer *Timer2() const { return m_timer2; }
    QTimer *InquisitTimer() const { return m_inquisitTimer; }
    bool ToolbarBlinking() const { return m_toolbarBlinking; }
    bool launchWaitRunning() const { return m_launchWait->isActive(); }

    // The setting (application "Sorvanta", section "Settings") holding the
    // outside experiment program's path, tried when neither the program
    // file nor the open command of its scripts starts it. Empty by default.
    static QString InquisitSettingKey() { return QStringLiteral("InquisitPath"); }

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FinishProgramItem(bool refuseEarly = true);
    void Timer1_Timer();
    void Timer2_Timer();
    void InquisitTimer_Timer();
    void LaunchWaitTick();
    void EndLaunchWait();
    void participantMoved();
    QString locateProgram(const QString &file) const;
    bool startProgram(const QString &program, const QStringList &arguments);

    QPointer<QLabel> m_label1;
    QTimer *m_timer2;
    QTimer *m_inquisitTimer;
    QTimer *m_launchWait;
    bool m_toolbarBlinking = true;
    bool m_inquisitStarted = false;
};

} // namespace runner::items
