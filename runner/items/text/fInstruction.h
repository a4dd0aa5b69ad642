#pragma once

#include "runner/items/text/TextItemWindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>

namespace runner::items {

// The instruction item window ("instructions"): the item's wording, shown
// after its o code's delay; its Continue comes at once (d 0), after |d|
// seconds (d below 0), or the item goes on by itself after d seconds. An
// item with a password (x code) goes on only once the password is typed
// into the box Text1; Enter there tries Continue half a second later.
class fInstruction : public TextItemWindow
{
    Q_OBJECT

public:
    fInstruction();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QLabel *lQuestion() const { return m_question; }
    QFrame *SSPanel1() const { return m_panel; }
    QLabel *Label1() const { return m_prompt; }
    QLineEdit *Text1() const { return m_password; }
    bool continuePending() const { return m_timer3->isActive(); }

protected:
    bool WindowKey(QKeyEvent *event) override;

private:
    // Continue: refused while a password is set and not typed.
    void Continue();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    QLabel *m_question = nullptr;
    QFrame *m_panel = nullptr;
    QLabel *m_prompt = nullptr;
    QLineEdit *m_password = nullptr;
    QTimer *m_timer2 = nullptr;
    QTimer *m_timer3 = nullptr;
    std::uint32_t m_enterTime = 0;
    bool m_limitPressed = false;
};

} // namespace runner::items
