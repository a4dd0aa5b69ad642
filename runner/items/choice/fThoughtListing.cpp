#include "runner/items/choice/fThoughtListing.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/TextFunctions.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/choice/ThoughtStore.h"
#include "runner/items/framework/EngineNames.h"

#include <QKeyEvent>
#include <QTimer>

namespace runner::items {

namespace {

int wholeNumber(const QString &text)
{
    try {
        return NumberRules::ToInt16(NumberRules::LeadingNumber(text));
    } catch (...) {
        return 0;
    }
}

} // namespace

fThoughtListing::fThoughtListing() : ChoiceWindow(QStringLiteral("fThoughtListing"))
{
    placeControl(Picture1(), QStringLiteral("Picture1"), 150, 150, 9285, 6465);
    if (QLabel *image = Image1())
        placeControl(image, QStringLiteral("Image1"), 0, 0, 1635, 1575);
    m_question = addLabel(Picture1(), QStringLiteral("lQuestion"), 300, 300, 8448, 6132);
    m_box = addControl<QPlainTextEdit>(Picture1(), QStringLiteral("TextThoughtBox"), 720, 3816, 7812, 852);
    m_box->setTabChangesFocus(true);
    m_box->installEventFilter(this);
    m_counter = addLabel(Picture1(), QStringLiteral("Label1"), 120, 3840, 492, 432);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_hint = addLabel(Picture1(), QStringLiteral("Label2"), 720, 4800, 7785, 465);
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (QLabel *label : {m_question, m_counter, m_hint}) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.6);
        font.setBold(true);
        label->setFont(font);
    }
}

void fThoughtListing::Load()
{
    SessionState &s = Session();
    ItemRecord &record = item();
    m_firstKeyPending = true;
    const int limit = wholeNumber(record.ParVal);
    m_entry = ThoughtStore::instance().RegisterListing(record.SeenYet, record.VarName, limit);
    // Listed again after a go-back, the thoughts start afresh: what was
    // listed before and not listed again must not stay in the data row
    // beside the new thoughts, unrated.
    if (record.SeenYet)
        for (int column = 1; column <= limit; ++column) {
            StoreResponseValue(QVariant(), column);
            StoreResponseTime(0, column);
        }
    if (s.ColumnsPerItem.contains(s.CurrentQuestionnaire, s.CurrentItem))
        s.ColumnsPerItem(s.CurrentQuestionnaire, s.CurrentItem) = NumberRules::LeadingNumber(record.ParVal);

    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    m_question->setText(record.Wording2);
    m_question->show();
    m_counter->setText(QStringLiteral("1."));
    m_hint->setText(s.Message(112));
    SetTimer1Enabled(false);
    PlaceItemForm();
    // The hint may take more lines than its design height at the question
    // font; it grows downwards into the free space below it.
    m_hint->setFixedHeight(qMax(m_hint->height(), m_hint->heightForWidth(m_hint->width())));
    ShowItem();
    m_box->setFocus(Qt::OtherFocusReason);
    m_listingStartTime = platform::timeGetTime();
    TakeOnset();
    // The listing's time runs from the moment it could be seen.
    AfterOnset([this] { m_listingStartTime = Session().ItemOnsetTime; });
    if (record.Duration > 0)
        StartTimeLimit([this] { Timer1_Timer(); });
}

void fThoughtListing::KeyDown(int &keyCode, int shift)
{
    if (keyCode == VirtualKey::Right) {
        ChoiceWindow::KeyDown(keyCode, shift);
    } else if (keyCode == VirtualKey::Back && shift == 0 && ButtonKeyReady(QStringLiteral("GoBack"))) {
        Bar1_ButtonDown(QStringLiteral("GoBack"), QStringLiteral("1"));
    } else if (keyCode == VirtualKey::Escape) {
        EndItem(item().SkipTo);
    } else {
        return;
    }
    keyCode = 0;
}

bool fThoughtListing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress || isUnloaded())
        return ChoiceWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The window sees every key before the box does.
    if (!KeysIgnored()) {
        int keyCode = VirtualKey::code(key);
        if (keyCode != 0) {
            KeyDown(keyCode, VirtualKey::shiftMask(key->modifiers()));
            if (keyCode == 0 || isUnloaded())
                return true;
        }
    }
    return BoxKey(key);
}

bool fThoughtListing::BoxKey(QKeyEvent *event)
{
    SessionState &s = Session();
    const int keyCode = VirtualKey::code(event);
    const int shift = VirtualKey::shiftMask(event->modifiers());
    if (!KeysIgnored()) {
        if (keyCode == VirtualKey::Left && (shift & VirtualKey::Ctrl) && s.CurrentItem > 1) {
            Bar1_ButtonDown(QStringLiteral("GoBack"), QStringLiteral("1"));
            return true;
        }
        if (IsCodeKey(keyCode, shift)) {
            EndWithCodeKey(keyCode);
            return true;
        }
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->text().isEmpty() && !enter)
        return false;
    if (item().Variables == 1 && m_firstKeyPending) {
        m_firstKeyTime = InputEventTime();
        m_firstKeyPending = false;
    }
    if (!enter)
        return false; // the character goes into the box
    s.ResponseStamp = InputEventTime();
    if (m_box->toPlainText().isEmpty()) {
        const bool timed = item().Duration > 0;
        if (timed)
            SetTimer1Enabled(false);
        platform::MsgBox(s.Message(108), platform::Msg::OkOnly | platform::Msg::Information, s.Message(111));
        if (isUnloaded())
            return true;
        if (timed)
            SetTimer1Enabled(true);
        // The focus comes back to the box: the next thought's time runs from here.
        TakeOnset();
        return true;
    }
    StoreThought();
    return true;
}

void fThoughtListing::StoreThought()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const int column = s.ResponseColumn;
    const QString text = m_box->toPlainText();
    m_counter->setText(u' ' + QString::number(column + 1) + u'.');
    StoreResponseValue(TrimBlanks(text), column);
    StoreResponseTime(record.Variables == 1 ? ResponseTimeAt(m_firstKeyTime) : StampedResponseTime(), column);
    ThoughtStore::instance().StoreThought(m_entry, column, text);
    if (NumberRules::LeadingNumber(record.ParVal) == column) {
        EndItem(record.SkipTo);
        return;
    }
    s.ResponseColumn = qint16(column + 1);
    m_box->clear();
    m_box->setFocus(Qt::OtherFocusReason);
    TakeOnset();
    m_firstKeyPending = true;
}

void fThoughtListing::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    PlayClick();
    if (button == u"GoBack" && !isUnloaded())
        EndItemGoBack();
}

void fThoughtListing::Timer1_Timer()
{
    if (qint64(platform::timeGetTime() - m_listingStartTime) <= item().Duration)
        return;
    // Ends once: no tick may fall due again while the message is open.
    Timer1()->stop();
    platform::MsgBox(Session().Message(109), platform::Msg::OkOnly | platform::Msg::Information);
    if (!isUnloaded())
        EndItem(item().SkipTo);
}

} // namespace runner::items
