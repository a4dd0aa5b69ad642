#include "runner/items/text/fInstruction.h"

#include "platform/Clock.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemPassword.h"

#include <QKeyEvent>
#include <QTimer>

namespace runner::items {

using namespace Qt::StringLiterals;

namespace {

constexpr int EnterDelayMs = 500;

QTimer *preciseTimer(QObject *parent, const QString &name, int intervalMs)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

fInstruction::fInstruction() : TextItemWindow(u"fInstruction"_s)
{
    placeControl(Picture1(), u"Picture1"_s, 150, 150, 9285, 6465);
    if (QLabel *image = Image1())
        placeControl(image, u"Image1"_s, 0, 0, 0, 0);
    m_question = addLabel(Picture1(), u"lQuestion"_s, 360, 270, 8445, 5865);
    m_question->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_panel = addControl<QFrame>(Picture1(), u"SSPanel1"_s, 3120, 3960, 3492, 972);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    m_panel->setAutoFillBackground(true);
    m_panel->hide();
    m_prompt = addLabel(m_panel, u"Label1"_s, 240, 120, 3132, 252);
    m_prompt->hide();
    m_password = addControl<QLineEdit>(m_panel, u"Text1"_s, 240, 480, 3012, 288);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->hide();
    PreviewKeys(m_password);
    // Timer1 (the delayed Continue or the time limit) counts from the onset,
    // Timer2 shows the wording after its delay, Timer3 is Enter's Continue.
    m_timer2 = preciseTimer(this, u"Timer2"_s, 10);
    connect(m_timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    // Enter's half second is measured on the clock, from the key press.
    m_timer3 = preciseTimer(this, u"Timer3"_s, 5);
    connect(m_timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
}

void fInstruction::Load()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    m_limitPressed = false;
    SetActiveItemForm();
    PrepareItemForm();
    BuildItemToolbar(record.Duration == 0);
    StartItemMedia();
    m_prompt->setText(s.Message(116));
    // t and l are design places, which PlaceItemForm then scales.
    if (record.Top > 0)
        m_question->move(m_question->x(), record.Top);
    if (record.Left > 0)
        m_question->move(record.Left, m_question->y());
    if (record.Onset > 0)
        m_question->hide();
    PlaceItemForm();
    ShowItem();
    TakeOnset();
    AfterOnset([this, onset = record.Onset, duration = record.Duration] {
        if (onset > 0)
            m_timer2->start();
        if (duration != 0)
            StartTimeLimit([this] { Timer1_Timer(); });
    });
    if (!record.Password.isEmpty()) {
        m_password->show();
        m_prompt->show();
        m_panel->show();
        m_password->setFocus(Qt::OtherFocusReason);
    }
}

void fInstruction::Timer2_Timer()
{
    if (isUnloaded())
        return;
    if (qint64(platform::timeGetTime() - Session().ItemOnsetTime) > item().Onset) {
        m_question->show();
        m_timer2->stop();
    }
}

void fInstruction::Timer1_Timer()
{
    const qint32 duration = item().Duration;
    const qint64 elapsed = qint64(platform::timeGetTime() - Session().ItemOnsetTime);
    if (duration < 0) {
        if (elapsed > -qint64(duration)) {
            SetActiveItemForm();
            ShowDelayedContinue();
            Timer1()->stop();
        }
    } else if (elapsed > duration) {
        // The limit tries Continue at every tick until the password is typed;
        // only its first try sounds like a press.
        if (!m_limitPressed) {
            m_limitPressed = true;
            PlayClick();
        }
        Continue();
    }
}

void fInstruction::Timer3_Timer()
{
    if (isUnloaded() || platform::timeGetTime() - m_enterTime < EnterDelayMs)
        return;
    m_timer3->stop();
    Bar1_ButtonDown(u"Continue"_s, u"1"_s);
}

bool fInstruction::WindowKey(QKeyEvent *event)
{
    if (KeysIgnored())
        return true;
    const ItemRecord &record = item();
    int keyCode = VirtualKey::code(event);
    const int shift = VirtualKey::shiftMask(event->modifiers());
    if (keyCode == VirtualKey::Return && !record.Password.isEmpty()) {
        if (!m_timer3->isActive()) {
            m_enterTime = InputEventTime();
            m_timer3->start();
        }
        return true;
    }
    if (keyCode == VirtualKey::Right) {
        ItemWindow::KeyDown(keyCode, shift);
        return true;
    }
    // Typed into the password box, Space and Backspace are characters of it.
    if (KeyTarget() == m_password || shift != 0)
        return false;
    return PressBarKey(keyCode, u"1"_s);
}

void fInstruction::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (isUnloaded())
        return;
    PlayClick();
    if (button == u"GoBack")
        EndItemGoBack();
    else if (button == u"Continue")
        Continue();
}

void fInstruction::Continue()
{
    const ItemRecord &record = item();
    if (!record.Password.isEmpty() && !ItemPassword::Matches(m_password->text(), record.Password))
        return;
    StoreResponse(u"ok"_s, TakeResponseTime());
    EndItem(record.SkipTo);
}

} // namespace runner::items
