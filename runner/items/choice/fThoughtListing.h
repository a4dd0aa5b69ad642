#pragma once

#include "runner/items/choice/ChoiceWindow.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <cstdint>

namespace runner::items {

// The thought-listing item window ("thought listing", "recall list"): one
// thought at a time is typed into TextThoughtBox; each Enter stores it in
// the item's next answer column and in the session's thought store. The
// listing ends at its n code's number of thoughts, with Esc, or when its
// time limit has passed since it began. The window has no button bar.
class fThoughtListing : public ChoiceWindow
{
    Q_OBJECT

public:
    fThoughtListing();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QPlainTextEdit *TextThoughtBox() const { return m_box; }
    QLabel *Label1() const { return m_counter; }
    QLabel *Label2() const { return m_hint; }
    QLabel *lQuestion() const { return m_question; }
    int entry() const { return m_entry; }

protected:
    void KeyDown(int &keyCode, int shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's keys, after the window has seen them; true when used up.
    bool BoxKey(QKeyEvent *event);
    void StoreThought();
    void Timer1_Timer();

    QPlainTextEdit *m_box = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_question = nullptr;
    int m_entry = 0;
    std::uint32_t m_listingStartTime = 0;
    bool m_firstKeyPending = true;
    std::uint32_t m_firstKeyTime = 0;
};

} // namespace runner::items
