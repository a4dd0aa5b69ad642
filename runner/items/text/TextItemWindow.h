#pragma once

#include "runner/items/choice/ChoiceWindow.h"

#include <QList>
#include <QPointer>

class QKeyEvent;

namespace runner::items {

// What the text answer windows (fill-in-the-blank, essay, instruction) share
// on top of the choice windows' helpers: the window sees every key before the
// focused control does (key preview), the experimenter's code answer timed by
// its key press, and information boxes during which no time limit can fire.
class TextItemWindow : public ChoiceWindow
{
    Q_OBJECT

public:
    explicit TextItemWindow(const QString &formName, int parts = Standard, QWidget *parent = nullptr);

protected:
    // The window's own key test, for keys typed anywhere in it; true when the
    // key is used up (the focused control does not get it).
    virtual bool WindowKey(QKeyEvent *event) = 0;
    // The focused control's key test, after the window's; true when used up.
    virtual bool ControlKey(QWidget *control, QKeyEvent *event)
    {
        (void)control, (void)event;
        return false;
    }
    // Keys typed into the control reach WindowKey first, then ControlKey.
    void PreviewKeys(QWidget *control);
    // The control the key being handled was typed into; nullptr for the window itself.
    QWidget *KeyTarget() const { return m_keyTarget; }

    // Ctrl+Left (from the second item on) presses GoBack; Ctrl+Alt+1..9 ends
    // with the code answer. True when the key was one of them.
    bool GoBackOrCodeKey(int keyCode, int shift);
    // Ctrl+Alt+1..9: the digit three times as a number, timed by the key
    // press; the item ends going on ("none"), without a click or a check.
    void EndWithCodeAnswer(int keyCode);
    // An information box titled with message 111. The item's and the
    // questionnaire's time limits wait meanwhile; false when the window was
    // closed while the box was open (the caller stops then).
    bool Inform(const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_previewed;
    QPointer<QWidget> m_keyTarget;
};

} // namespace runner::items
