#include "runner/items/text/fEssay.h"

#include "platform/Clock.h"
#include "platform/ui/CodePageInput.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/text/TextAnswerFiles.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>

namespace runner::items {

using namespace Qt::StringLiterals;

fEssay::fEssay() : TextItemWindow(u"fEssay"_s)
{
    setWindowTitle(u"Essay"_s);
    placeControl(Picture1(), u"Picture1"_s, 150, 150, 9285, 6465);
    if (QLabel *image = Image1())
        placeControl(image, u"Image1"_s, 0, 0, 1632, 1572);
    m_question = addLabel(Picture1(), u"lQuestion"_s, 300, 285, 8445, 6045);
    QFont font(u"Arial"_s);
    font.setPointSizeF(9.6);
    font.setBold(true);
    m_question->setFont(font);
    m_question->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text = addControl<QPlainTextEdit>(Picture1(), u"Text1"_s, 240, 1440, 8835, 4845);
    m_text->setTabChangesFocus(true);
    platform::CodePageInput::restrict(m_text);
    PreviewKeys(m_text);
    // Pasted text may not carry the essay past its maximum length either.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const int limit = maxLength();
        if (limit > 0 && m_text->toPlainText().size() > limit) {
            QTextCursor cursor(m_text->document());
            cursor.setPosition(limit);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    });
}

int fEssay::maxLength() const
{
    const SessionState &s = Session();
    if (s.CurrentItem < 1 || s.CurrentItem >= s.ItemTable.size())
        return 0;
    const double value = NumberRules::LeadingNumber(s.ItemTable.at(s.CurrentItem).ParVal);
    return value > 0 ? qMax(1, int(NumberRules::RoundHalfEven(value))) : 0;
}

void fEssay::Load()
{
    const ItemRecord &record = item();
    m_firstKeyPending = true;
    m_taken = false;
    SetActiveItemForm();
    PrepareItemForm();
    BuildItemToolbar(record.Duration == 0);
    StartItemMedia();
    if (record.Height > 0)
        m_text->resize(m_text->width(), record.Height);
    if (record.Top > 0)
        m_text->move(m_text->x(), record.Top);
    if (record.Left > 0)
        m_text->move(record.Left, m_text->y());
    if (record.Width > 0)
        m_text->resize(record.Width, m_text->height());
    PlaceItemForm();
    ShowItem();
    m_text->setFocus(Qt::OtherFocusReason);
    m_keyTimes.clear();
    TakeOnset();
    if (record.Duration > 0)
        AfterOnset([this] { StartTimeLimit([this] { Timer1_Timer(); }); });
}

bool fEssay::WindowKey(QKeyEvent *event)
{
    // Any key is the first, Esc and the arrows included.
    if (item().Variables == 1 && m_firstKeyPending) {
        m_firstKeyTime = InputEventTime();
        m_firstKeyPending = false;
    }
    int keyCode = VirtualKey::code(event);
    if (keyCode == VirtualKey::Right) {
        ItemWindow::KeyDown(keyCode, VirtualKey::shiftMask(event->modifiers()));
        return isUnloaded();
    }
    return false;
}

bool fEssay::ControlKey(QWidget *control, QKeyEvent *event)
{
    if (control != m_text)
        return false;
    const ItemRecord &record = item();
    const int keyCode = VirtualKey::code(event);
    const int shift = VirtualKey::shiftMask(event->modifiers());
    if (GoBackOrCodeKey(keyCode, shift))
        return true;
    if (record.Variables > 1 && keyCode == record.Variables)
        m_keyTimes.append(SinceOnset());
    const int limit = maxLength();
    if (keyCode != VirtualKey::Escape && keyCode != VirtualKey::Back && limit > 0 &&
        m_text->toPlainText().size() >= limit) {
        Inform(Session().Message(122));
        return true;
    }
    if (keyCode != VirtualKey::Escape)
        return false;
    TakeEssay();
    return true;
}

void fEssay::Bar1_ButtonDown(const QString &button, const QString &index)
{
    if (isUnloaded() || m_taken)
        return;
    PlayClick();
    if (button == u"GoBack") {
        EndItemGoBack();
    } else if (button == u"Continue") {
        if (index == u"0" && m_text->toPlainText().isEmpty())
            m_text->setPlainText(u" "_s);
        TakeEssay();
    }
}

void fEssay::TakeEssay()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const qint32 sinceOnset = TakeResponseTime();
    if (!s.Message(110).isEmpty() && m_text->toPlainText().isEmpty()) {
        if (Inform(s.Message(110)))
            m_text->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_taken = true;
    StoreResponse(u"ok"_s, record.Variables == 1 && !m_firstKeyPending ? ResponseTimeAt(m_firstKeyTime) : sinceOnset);
    if (Timer1())
        Timer1()->stop();
    TextAnswerFiles::AppendEssay(record.VarName, m_text->toPlainText(), record.Variables > 1 ? &m_keyTimes : nullptr);
    if (isUnloaded())
        return;
    EndItem(record.SkipTo);
}

void fEssay::Timer1_Timer()
{
    if (m_taken || qint64(platform::timeGetTime() - Session().ItemOnsetTime) <= item().Duration)
        return;
    Timer1()->stop();
    if (m_text->toPlainText().isEmpty())
        m_text->setPlainText(u" "_s);
    TakeEssay();
}

} // namespace runner::items
