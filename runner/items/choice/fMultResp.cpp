#include "runner/items/choice/fMultResp.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace runner::items {

namespace {

// The check mark of a checked box: the program's "\graphics\check.ico", or
// a drawn tick where that file is missing.
QIcon checkMark()
{
    const QString file = platform::PathHelper::programPath(QStringLiteral("\\graphics\\check.ico"));
    if (QFileInfo::exists(file))
        return QIcon(file);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)});
    return QIcon(pixmap);
}

bool hasLabelValue(int option)
{
    return Session().LabelValues[size_t(option)].typeId() == QMetaType::QString;
}

} // namespace

fMultResp::fMultResp()
    : RatingScaleWindow(QStringLiteral("fMultResp"), QStringLiteral("chkResponse"), false, 300,
                        QRectF(8340, 4740, 795, 1575), true)
{
    for (int i = 1; i <= MaxPoints; ++i)
        connect(chkResponse(i), &QPushButton::toggled, this, [this, i](bool checked) { BoxChanged(i, checked); });
}

int fMultResp::optionCount() const
{
    return qBound(0, int(NumberRules::LeadingNumber(item().ParVal)), int(MaxPoints));
}

int fMultResp::checkedCount() const
{
    int n = 0;
    for (int i = 1; i <= optionCount(); ++i)
        n += chkResponse(i)->isChecked() ? 1 : 0;
    return n;
}

void fMultResp::setChecked(int option, bool checked)
{
    chkResponse(option)->setChecked(checked); // BoxChanged runs for a change at once
}

void fMultResp::Load()
{
    SessionState &s = Session();
    s.ChosenPoint = 0;
    ItemRecord &record = item();
    if (record.ParVal == u"?") {
        platform::MsgBox(QStringLiteral("The current multiple response item has no parameter value. ") +
                             QStringLiteral("Edit the current questionnaire and add a parameter value for this ") +
                             QStringLiteral("item.  For example, a value of (p5) would result in 5 choice options."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        EndItem(QString());
        return;
    }
    const double p = NumberRules::LeadingNumber(record.ParVal);
    if (s.ColumnsPerItem.contains(s.CurrentQuestionnaire, s.CurrentItem))
        s.ColumnsPerItem(s.CurrentQuestionnaire, s.CurrentItem) =
            (record.RangeLo == 1 && record.RangeHi == 1) ? 1 : int(p);
    LayoutRatingScale(p > 0 ? int(p) : 0, false);

    SetActiveItemForm();
    PrepareItemForm();
    BuildItemToolbar(true);
    StartItemMedia();
    PlaceItemForm();
    ShowItem();
    StartItem();
}

void fMultResp::BoxChanged(int option, bool checked)
{
    if (isUnloaded())
        return;
    if (!m_fromKeys && !ClicksAllowed()) {
        setChecked(option, false);
        return;
    }
    if (!itemStarted())
        return;
    SessionState &s = Session();
    const ItemRecord &record = item();
    s.ResponseStamp = InputEventTime();
    const int n = checkedCount();
    if (record.RangeHi > 0 && n > record.RangeHi && checked) {
        setChecked(option, false);
        if (!s.Message(121).isEmpty())
            platform::MsgBox(s.Message(121), platform::Msg::OkOnly | platform::Msg::Information, s.Message(111));
        return;
    }
    if (!lQuestion()->text().isEmpty() && StampedResponseTime() > 200) {
        QPushButton *box = chkResponse(option);
        if (checked) {
            StoreResponseTime(StampedResponseTime(), option);
            box->setText(QString());
            box->setIcon(checkMark());
            // The mark fills most of the box at whatever size the placement gave it.
            const int side = qMax(8, qMin(box->width(), box->height()) * 3 / 4);
            box->setIconSize(QSize(side, side));
            s.ChosenPoint = option;
        } else {
            box->setIcon(QIcon());
            box->setText(record.PL[size_t(option)]);
        }
    }
    if (!isUnloaded())
        setFocus(Qt::OtherFocusReason);
}

void fMultResp::KeyDown(int &keyCode, int shift)
{
    SessionState &s = Session();
    if (shift == 0 && !PlainKeysAllowed())
        return;
    if (PressBarKey(keyCode, shift, QStringLiteral("1"), BarKeys::ContinueAndGoBack))
        return;
    if (!itemStarted())
        return;
    const qint32 time = TakeResponseTime();
    if (!lQuestion()->text().isEmpty() && time > 200) {
        if (IsCodeKey(keyCode, shift)) {
            EndWithCodeKey(keyCode);
            return;
        }
        const QVariant choice = KeyChoice(keyCode);
        if (choice.isValid())
            s.ChosenPoint = choice;
        const double k = NumericValue(choice);
        if (k >= 1 && k <= optionCount() && k == int(k)) {
            const int option = int(k);
            const ItemRecord &record = item();
            const bool wasChecked = chkResponse(option)->isChecked();
            m_fromKeys = true;
            if (wasChecked && record.RangeHi > 0 && checkedCount() > record.RangeHi) {
                setChecked(option, false);
                m_fromKeys = false;
                if (!s.Message(121).isEmpty())
                    platform::MsgBox(s.Message(121), platform::Msg::OkOnly | platform::Msg::Information,
                                     s.Message(111));
                return;
            }
            setChecked(option, !wasChecked);
            m_fromKeys = false;
            if (!wasChecked)
                StoreResponseTime(time, option); // also when the check was refused as one too many
        }
    }
    if (isUnloaded())
        return;
    setFocus(Qt::OtherFocusReason);
    ChoiceWindow::KeyDown(keyCode, shift); // the Right arrow: experimenter keys
    keyCode = 0;
}

void fMultResp::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    PlayClick();
    if (!itemStarted() || isUnloaded())
        return;
    if (button == u"Continue")
        Continue(false);
    else if (button == u"GoBack")
        EndItemGoBack();
}

void fMultResp::Continue(bool timedOut)
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const int p = optionCount();
    const int n = checkedCount();
    // A time-out ends the item with the boxes as they stand: it never waits
    // for more choices, so it cannot fall due again and again.
    if (!timedOut && !s.Message(120).isEmpty() && n < record.RangeLo) {
        platform::MsgBox(s.Message(120), platform::Msg::OkOnly | platform::Msg::Information, s.Message(111));
        return;
    }
    // No tick may press Continue again while a typed answer is asked for.
    SetTimer1Enabled(false);
    const int q = s.CurrentQuestionnaire;
    const int itemNumber = s.CurrentItem;
    const bool oneAnswer = s.ColumnsPerItem.contains(q, itemNumber) && s.ColumnsPerItem(q, itemNumber).toInt() == 1;
    if (oneAnswer) {
        const int column = s.ResponseColumn;
        AppendAnswer(record.VarName, QString());
        const int entry = s.AnswerCount;
        for (int j = 1; j <= p; ++j) {
            if (!chkResponse(j)->isChecked())
                continue;
            StoreResponseValue(j, column);
            StoreResponseTime(responseTime(j), column);
            s.AnswerList[entry].Answer = lText(j)->text();
            if (hasLabelValue(j))
                StoreResponseValue(s.LabelValues[size_t(j)], column);
            if (record.TL[size_t(j)].contains(u"pecify>")) {
                const QString answer = AskSpecifiedAnswer(lText(j)->text(), false, false);
                StoreResponseValue(answer, column);
                MarkTextColumn(column);
                s.AnswerList[entry].Answer = answer;
            }
        }
    } else {
        for (int j = 1; j <= p; ++j) {
            const bool checked = chkResponse(j)->isChecked();
            StoreResponseValue(checked ? 1 : 0, j);
            if (checked && hasLabelValue(j))
                StoreResponseValue(s.LabelValues[size_t(j)], j);
            if (checked && record.TL[size_t(j)].contains(u"pecify>")) {
                StoreResponseValue(AskSpecifiedAnswer(lText(j)->text(), false, false), j);
                MarkTextColumn(j);
            }
        }
    }
    if (isUnloaded())
        return; // the questionnaire's time ran out while a prompt was open
    QString skip = QStringLiteral("none");
    if (n == 1) {
        for (int j = 1; j <= p; ++j)
            if (chkResponse(j)->isChecked())
                skip = record.Skip[size_t(j)];
    }
    EndItem(skip);
}

void fMultResp::TimeLimitTick()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    if (qint64(platform::timeGetTime() - s.ItemOnsetTime) > record.Duration) {
        Timer1()->stop();
        if (lWarning())
            lWarning()->hide();
        if (!s.Message(101).isEmpty())
            platform::MsgBox(s.Message(101), platform::Msg::OkOnly | platform::Msg::Information, s.Message(115));
        if (isUnloaded())
            return;
        PlayClick();
        Continue(true);
        return;
    }
    UpdateCountdown(QString());
}

} // namespace runner::items
