#include "runner/items/text/fFillBlank.h"

#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "platform/ui/CodePageInput.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemControls.h"
#include "runner/items/framework/ItemPresentation.h"
#include "runner/items/text/TextAnswerFiles.h"
#include "runner/output/DataFileSupport.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>

#include <cmath>
#include <limits>

namespace runner::items {

using namespace Qt::StringLiterals;

namespace {

constexpr int DesignBoxes = 24;
constexpr int RefusalLockMs = 200;

QFont labelFont()
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(9.6);
    font.setBold(true);
    return font;
}

// A single-precision bound as the system writes it: 1, 2.5, -0.1.
QString singleText(float value)
{
    return output::datafiles::AnswerText(QVariant(value));
}

QString withoutLineBreaks(const QString &text)
{
    QString cleaned = text.trimmed();
    cleaned.remove(u'\n').remove(u'\r');
    return cleaned.trimmed();
}

} // namespace

fFillBlank::fFillBlank() : TextItemWindow(u"fFillBlank"_s)
{
    setWindowTitle(u"Fill-in-the-Blank"_s);
    m_focus = addControl<QPushButton>(this, u"cbFocus"_s, -1000, -1000, 492, 372);
    m_focus->installEventFilter(this);
    PreviewKeys(m_focus);
    placeControl(Picture1(), u"Picture1"_s, 150, 150, 9285, 6465);
    if (QLabel *image = Image1())
        placeControl(image, u"Image1"_s, 300, 1200, 1635, 1575);
    m_question = addLabel(Picture1(), u"lQuestion"_s, 516, 600, 8184, 5820);
    m_hint = addLabel(Picture1(), u"lFillBlank"_s, 540, 2640, 8055, 495);
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (QLabel *label : {m_question, m_hint}) {
        label->setFont(labelFont());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_multi = addControl<QPlainTextEdit>(Picture1(), u"txFillBlankML"_s, 540, 1980, 8175, 495);
    m_multi->setTabChangesFocus(true);
    platform::CodePageInput::restrict(m_multi);
    m_multi->hide();
    PreviewKeys(m_multi);
    m_single = addControl<QLineEdit>(Picture1(), u"txFillBlank"_s, 540, 1980, 8175, 495);
    platform::CodePageInput::restrict(m_single);
    m_single->hide();
    PreviewKeys(m_single);
    for (int i = 1; i <= DesignBoxes; ++i)
        addBox(i);
}

QLineEdit *fFillBlank::addBox(int index)
{
    auto *box =
        addControl<QLineEdit>(this, ItemControls::arrayName(u"Box"_s, index), 720 + 336 * (index - 1), 2160, 341, 495);
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(1);
    platform::CodePageInput::restrict(box);
    box->hide();
    PreviewKeys(box);
    m_boxes.append(box);
    return box;
}

QLineEdit *fFillBlank::Box(int index) const
{
    return index >= 1 && index <= m_boxes.size() ? m_boxes.at(index - 1) : nullptr;
}

void fFillBlank::Load()
{
    SessionState &s = Session();
    ItemRecord &record = item();
    m_refusalTime = 0;
    m_firstKeyPending = true;
    m_taken = false;
    const double maxLength = NumberRules::LeadingNumber(record.ParVal);
    if (!record.Mask.isEmpty())
        m_mode = Mode::CharacterBoxes;
    else if (record.Spacing > 1 && maxLength == 0)
        m_mode = Mode::MultiLine;
    else
        m_mode = Mode::SingleLine;
    // A mask longer than the design's boxes gets boxes of its own, styled
    // as the first one once the framework has styled the window.
    while (m_boxes.size() < record.Mask.size())
        addBox(int(m_boxes.size()) + 1);

    SetActiveItemForm();
    PrepareItemForm();
    for (int i = DesignBoxes + 1; i <= m_boxes.size(); ++i) {
        Box(i)->setFont(Box(1)->font());
        Box(i)->setPalette(Box(1)->palette());
        Box(i)->setAutoFillBackground(Box(1)->autoFillBackground());
    }
    BuildItemToolbar(record.Duration < 1);
    StartItemMedia();
    if (maxLength > 0)
        m_single->setMaxLength(qMax(1, int(NumberRules::RoundHalfEven(maxLength))));
    if (m_mode == Mode::MultiLine) {
        m_multi->resize(m_multi->width(), qRound(m_multi->height() * record.Spacing));
        m_hint->hide();
    }
    m_hint->setText(s.Message(113));
    QWidget *active = m_mode == Mode::MultiLine ? static_cast<QWidget *>(m_multi) : m_single;
    m_hint->move(m_hint->x(), active->y() + active->height() + 14);

    if (m_mode != Mode::CharacterBoxes) {
        active->show();
        PlaceItemForm();
        ShowItem();
        active->setFocus(Qt::OtherFocusReason);
    } else {
        LayoutMaskBoxes();
        PlaceItemForm();
        ShowItem();
        for (int i = 1; i <= m_boxCount; ++i)
            Box(i)->show();
        for (int i = 1; i <= m_boxCount; ++i) {
            if (Box(i)->isEnabled()) {
                Box(i)->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // PrepareItemForm has set the caption from Wording2 with its layout codes.
    m_question->show();
    TakeOnset();
    if (record.Duration >= 1)
        AfterOnset([this] { StartTimeLimit([this] { Timer1_Timer(); }); });
}

void fFillBlank::LayoutMaskBoxes()
{
    const ItemRecord &record = item();
    const QFontMetrics metrics(Box(1)->font());
    m_boxCount = int(record.Mask.size());
    int width = qRound(1.3 * metrics.horizontalAdvance(u'W'));
    const int height = metrics.height();
    const int gap = qMax(1, Twips::toPixelsX(1));
    // The row ends with the item area at the latest. Twenty-four boxes of
    // the design's font fill it; a wider font (the stand-in for Arial draws
    // its "W" a good deal wider) would put the last boxes past the window's
    // edge, where the participant types blind. Then the boxes share the row.
    const int start = Box(1)->x() + record.Left;
    const int end = Picture1() ? Picture1()->geometry().right() + 1 : this->width();
    if (m_boxCount > 0 && start + m_boxCount * width + (m_boxCount - 1) * gap > end)
        width = qMax(1, (end - start - (m_boxCount - 1) * gap) / m_boxCount);
    int left = Box(1)->x();
    for (int i = 1; i <= m_boxCount; ++i) {
        QLineEdit *box = Box(i);
        box->setGeometry(left, box->y(), width, height);
        left += width + gap;
        const QChar mask = record.Mask.at(i - 1);
        box->clear();
        box->setEnabled(mask == u'*');
        if (mask != u'*')
            box->setText(QString(mask));
    }
    for (int i = 1; i <= m_boxCount; ++i)
        Box(i)->move(Box(i)->x() + record.Left, Box(i)->y());
    const QPoint below = m_hint->parentWidget()->mapFrom(this, QPoint(0, Box(1)->y() + Box(1)->height() + 14));
    m_hint->move(m_hint->x(), below.y());
}

bool fFillBlank::WindowKey(QKeyEvent *event)
{
    const ItemRecord &record = item();
    int keyCode = VirtualKey::code(event);
    const int shift = VirtualKey::shiftMask(event->modifiers());
    if (GoBackOrCodeKey(keyCode, shift))
        return true;
    if (keyCode == VirtualKey::Escape) {
        Bar1_ButtonDown(u"Continue"_s, u"1"_s);
        return true;
    }
    // The first key is the answer's start in every entry mode, the
    // multi-line box's included.
    if (record.Variables == 1 && m_firstKeyPending) {
        m_firstKeyTime = InputEventTime();
        m_firstKeyPending = false;
    }
    if (record.Spacing > 1)
        return false;
    const double maxLength = NumberRules::LeadingNumber(record.ParVal);
    if (maxLength > 0 && m_single->text().size() >= m_single->maxLength()) {
        // The key still does its own editing (Backspace deletes).
        Inform(Session().Message(122));
        return isUnloaded();
    }
    if (keyCode == VirtualKey::Right) {
        SetActiveItemForm();
        int code = keyCode;
        ItemWindow::KeyDown(code, shift);
        return isUnloaded();
    }
    if (keyCode == VirtualKey::Return) {
        Bar1_ButtonDown(u"Continue"_s, u"1"_s);
        return true;
    }
    return false;
}

bool fFillBlank::ControlKey(QWidget *control, QKeyEvent *event)
{
    const int index = boxIndex(control);
    if (m_mode != Mode::CharacterBoxes || index < 1)
        return false;
    QLineEdit *box = Box(index);
    const int keyCode = VirtualKey::code(event);
    const QString typed = event->text();
    const bool character =
        keyCode > 46 || keyCode == VirtualKey::Space || (keyCode == 0 && !typed.isEmpty() && typed.at(0).isPrint());
    if (character) {
        // A character that the data files cannot hold is refused as the
        // other boxes refuse it; the box keeps what it held.
        if (!platform::TextCodec::canEncode(typed.left(1)))
            return true;
        // The typed character replaces what the box held.
        box->setText(typed.isEmpty() || !typed.at(0).isPrint() ? QString() : typed.left(1));
        MoveToBox(index, 1);
        return true;
    }
    switch (keyCode) {
    case VirtualKey::Right:
    case 35: // End
    case 36: // Home
        MoveToBox(index, 1);
        return true;
    case VirtualKey::Left:
        MoveToBox(index, -1);
        return true;
    case VirtualKey::Back:
    case 46: // Delete
        if ((box->text().isEmpty() || !box->isEnabled()) && index > 1) {
            MoveToBox(index, -1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool fFillBlank::eventFilter(QObject *watched, QEvent *event)
{
    // The off-screen button means Continue whenever it takes the focus (Tab),
    // answered at the time of the key that moved the focus.
    if (watched == m_focus && event->type() == QEvent::FocusIn && !isUnloaded()) {
        const std::optional<std::uint32_t> keyTime = ItemPresentation::instance().HandledInputTime();
        QTimer::singleShot(0, this, [this, keyTime] {
            if (isUnloaded() || !m_focus->hasFocus())
                return;
            const ItemPresentation::InputScope key(keyTime);
            Bar1_ButtonDown(u"Continue"_s, u"1"_s);
            if (!isUnloaded())
                FocusEntry();
        });
        return false;
    }
    return TextItemWindow::eventFilter(watched, event);
}

int fFillBlank::boxIndex(const QWidget *control) const
{
    for (int i = 1; i <= m_boxCount; ++i)
        if (Box(i) == control)
            return i;
    return 0;
}

void fFillBlank::MoveToBox(int from, int step)
{
    for (int i = from + step; i >= 1 && i <= m_boxCount; i += step) {
        if (Box(i)->isEnabled()) {
            Box(i)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void fFillBlank::FocusEntry()
{
    if (m_mode == Mode::SingleLine)
        m_single->setFocus(Qt::OtherFocusReason);
    else if (m_mode == Mode::MultiLine)
        m_multi->setFocus(Qt::OtherFocusReason);
    else if (Box(1)->isEnabled())
        Box(1)->setFocus(Qt::OtherFocusReason);
}

bool fFillBlank::Locked() const
{
    return m_refusalTime != 0 && platform::timeGetTime() - m_refusalTime < RefusalLockMs;
}

void fFillBlank::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (isUnloaded() || m_taken || Locked())
        return;
    PlayClick();
    if (button == u"GoBack") {
        EndItemGoBack();
        return;
    }
    if (button == u"Continue")
        TakeAnswer(false);
}

int fFillBlank::RangeRefusal(const QString &answer, float low, float high)
{
    bool point = false;
    bool digit = false;
    for (int i = 0; i < answer.size(); ++i) {
        const QChar c = answer.at(i);
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            // One decimal point: "1.2.3" is no number.
            point = true;
        } else if (!(i == 0 && (c == u'+' || c == u'-'))) {
            return 104;
        }
    }
    if (!answer.isEmpty() && !digit)
        return 104; // a sign or a point alone
    // A number beyond single precision is outside any range its bounds can give.
    const double number = NumberRules::LeadingNumberOrInfinity(answer);
    if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
        return 105;
    const float value = float(number);
    return value >= low && value <= high ? 0 : 105;
}

void fFillBlank::TakeAnswer(bool timeOut)
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const qint32 sinceOnset = TakeResponseTime();

    // What txFillBlank holds at this point; kept apart from the box, whose
    // maximum length is for typing only.
    QString answer;
    QString validated;
    if (m_mode == Mode::MultiLine) {
        answer = m_multi->toPlainText();
        validated = withoutLineBreaks(answer);
    } else if (m_mode == Mode::SingleLine) {
        answer = validated = withoutLineBreaks(m_single->text());
        m_single->setText(answer);
    } else {
        for (int i = 1; i <= m_boxCount; ++i) {
            const QString text = Box(i)->text();
            answer += text;
            // Of the fixed characters only a decimal point counts as part of a number.
            if (Box(i)->isEnabled() || text == u".")
                validated += text;
        }
        answer = answer.trimmed();
        validated = validated.trimmed();
    }

    if (!timeOut) {
        if (answer.isEmpty() && !s.Message(103).isEmpty() && record.Duration < 1) {
            Refuse(s.Message(103));
            return;
        }
        if (record.RangeLo != 0 || record.RangeHi != 0) {
            const int refusal = RangeRefusal(validated, record.RangeLo, record.RangeHi);
            if (refusal == 104) {
                Refuse(s.Message(104));
                return;
            }
            if (refusal == 105) {
                Refuse(s.Message(105) + singleText(record.RangeLo) + u" to "_s + singleText(record.RangeHi));
                return;
            }
        }
    }

    QString stored = answer;
    stored.replace(u'\n', u' ').remove(u'\r').remove(u',');
    stored = stored.trimmed();
    // Without a first key (the answer came by the button or the time-out)
    // the item's own time stands: no time of an earlier item.
    const qint32 time = record.Variables == 1 && !m_firstKeyPending ? ResponseTimeAt(m_firstKeyTime) : sinceOnset;
    m_taken = true;
    if (Timer1())
        Timer1()->stop();
    StoreResponse(stored, time);
    AppendAnswer(record.VarName, stored);
    if (record.File.toLower().endsWith(u".txt"))
        TextAnswerFiles::WriteAnswerFile(record.File, stored);
    if (isUnloaded())
        return;
    m_refusalTime = platform::timeGetTime();
    m_single->clear();
    m_multi->clear();
    m_single->hide();
    m_multi->hide();
    m_question->hide();
    m_hint->hide();
    EndItem(record.SkipTo);
}

void fFillBlank::Refuse(const QString &message)
{
    if (!Inform(message))
        return;
    FocusEntry();
    m_single->clear();
    m_multi->clear();
    m_refusalTime = platform::timeGetTime();
}

void fFillBlank::Timer1_Timer()
{
    const SessionState &s = Session();
    if (m_taken || qint64(platform::timeGetTime() - s.ItemOnsetTime) <= item().Duration || Locked())
        return;
    // Ends once: the answer is taken as it stands, whatever the checks would say.
    Timer1()->stop();
    m_single->setText(u" "_s);
    m_multi->setPlainText(u" "_s);
    PlayClick();
    TakeAnswer(true);
}

} // namespace runner::items
