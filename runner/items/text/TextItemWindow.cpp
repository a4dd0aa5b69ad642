#include "runner/items/text/TextItemWindow.h"

#include "platform/DialogService.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/fMain.h"

#include <QKeyEvent>
#include <QLoggingCategory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcTextItems, "sorvanta.textitems")

TextItemWindow::TextItemWindow(const QString &formName, int parts, QWidget *parent)
    : ChoiceWindow(formName, parts, parent)
{
}

void TextItemWindow::PreviewKeys(QWidget *control)
{
    if (!control)
        return;
    control->installEventFilter(this);
    m_previewed.append(control);
}

bool TextItemWindow::GoBackOrCodeKey(int keyCode, int shift)
{
    if (keyCode == VirtualKey::Left && (shift & VirtualKey::Ctrl) && Session().CurrentItem > 1) {
        Bar1_ButtonDown(QStringLiteral("GoBack"), QStringLiteral("1"));
        return true;
    }
    if (IsCodeKey(keyCode, shift)) {
        EndWithCodeAnswer(keyCode);
        return true;
    }
    return false;
}

void TextItemWindow::EndWithCodeAnswer(int keyCode)
{
    StoreResponse(CodeKeyValue(keyCode), SinceOnset());
    EndItem(QStringLiteral("none"));
}

bool TextItemWindow::Inform(const QString &text)
{
    fMain *session = fMain::instance();
    if (session)
        session->PauseTimeLimits();
    else
        SetTimer1Enabled(false);
    platform::MsgBox(text, platform::Msg::OkOnly | platform::Msg::Information, Session().Message(111));
    if (isUnloaded())
        return false;
    if (session)
        session->ResumeTimeLimits();
    else if (Session().CurrentItem > 0 && item().Duration != 0)
        SetTimer1Enabled(true);
    return !isUnloaded();
}

void TextItemWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (isUnloaded())
        return;
    try {
        WindowKey(event);
    } catch (const RoutineError &error) {
        qCWarning(lcTextItems) << objectName() << "key handler failed:" << error.number() << error.description();
    }
}

bool TextItemWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ChoiceWindow::eventFilter(watched, event);
    auto *control = qobject_cast<QWidget *>(watched);
    bool previewed = false;
    for (const QPointer<QWidget> &p : m_previewed)
        previewed = previewed || p == control;
    if (!previewed)
        return ChoiceWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isUnloaded()) {
        key->accept();
        return true;
    }
    try {
        // The control edits with a key the window leaves to it; no key may
        // travel on to the window, which has seen it already (a key counts
        // as used up only once it is accepted).
        m_keyTarget = control;
        const bool used = WindowKey(key) || isUnloaded() || ControlKey(control, key) || isUnloaded();
        m_keyTarget = nullptr;
        if (!used)
            static_cast<QObject *>(control)->event(key);
        key->accept();
        return true;
    } catch (const RoutineError &error) {
        qCWarning(lcTextItems) << objectName() << "key handler failed:" << error.number() << error.description();
        m_keyTarget = nullptr;
        key->accept();
        return true;
    }
}

} // namespace runner::items
