#include "runner/items/choice/fThoughtRate.h"

#include "platform/Clock.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/choice/ThoughtStore.h"
#include "runner/items/framework/EngineNames.h"

#include <QTimer>

namespace runner::items {

fThoughtRate::fThoughtRate()
    : RatingScaleWindow(QStringLiteral("fThoughtRate"), QStringLiteral("bResponse"), false, 336,
                        QRectF(0, 0, 1635, 1575), false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.6);
    font.setBold(true);
    lQuestion()->setFont(font);
}

int fThoughtRate::pointCount() const
{
    return int(NumberRules::LeadingNumber(item().ParVal));
}

void fThoughtRate::Load()
{
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    LayoutRatingScale(qMax(0, pointCount()), false);
    PlaceItemForm();
    ShowItem();
    NextThought();
    lQuestion()->hide();
}

void fThoughtRate::NextThought()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const QString thought = ThoughtStore::instance().ListedThought(s.RatedListing, s.ResponseColumn);
    lQuestion()->hide();
    QString text = record.Wording2.toLower() != u"none" ? record.Wording2 + u"\n\n" + thought : thought;
    if (text.isEmpty())
        text = QStringLiteral(" ");
    lQuestion()->setText(text);
    TakeOnset();
    // The thought appears once the handler that asked for it has returned,
    // as the focus button's focus event would show it.
    const int generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] { ShowThought(generation); });
}

void fThoughtRate::ShowThought(int generation)
{
    if (generation != m_generation || isUnloaded())
        return;
    WaitForOnset(item().Onset, [this, generation] {
        if (generation != m_generation)
            return;
        lQuestion()->show();
        TakeOnset();
    });
}

void fThoughtRate::PointClicked(int point)
{
    if (isUnloaded() || m_pendingPoint || !ClicksAllowed())
        return;
    SessionState &s = Session();
    s.ResponseStamp = InputEventTime();
    if (lQuestion()->text().isEmpty() || StampedResponseTime() <= 100)
        return;
    ++m_generation;
    PlayClick();
    s.ChosenPoint = point;
    StoreAnswer(point, StampedResponseTime());
}

void fThoughtRate::KeyDown(int &keyCode, int shift)
{
    SessionState &s = Session();
    if (shift == 0 && !PlainKeysAllowed())
        return;
    if (m_pendingPoint) {
        keyCode = 0;
        return;
    }
    if (PressBarKey(keyCode, shift, QStringLiteral("1"), BarKeys::GoBack))
        return;
    if (TakeResponseTime() > 100 && !lQuestion()->text().isEmpty()) {
        if (IsCodeKey(keyCode, shift)) {
            EndWithCodeKey(keyCode);
            return;
        }
        PlayClick();
        const QVariant choice = KeyChoice(keyCode);
        if (choice.isValid()) {
            s.ChosenPoint = choice;
            const double n = NumericValue(choice);
            if (n > 0 && n <= pointCount() && n <= MaxPoints && n == int(n)) {
                // The chosen button shows the answer for 100 ms before it is
                // stored; the thought counts as answered from the key on, so a
                // showing still due cannot move its onset.
                m_pendingPoint = int(n);
                ++m_generation;
                const qint32 time = StampedResponseTime();
                bResponse(m_pendingPoint)->setDown(true);
                QTimer::singleShot(100, Qt::PreciseTimer, this, [this, time] {
                    const int point = m_pendingPoint;
                    bResponse(point)->setDown(false);
                    m_pendingPoint = 0;
                    if (!isUnloaded())
                        StoreAnswer(point, time);
                });
            }
        }
    }
    ChoiceWindow::KeyDown(keyCode, shift); // the Right arrow: experimenter keys
    keyCode = 0;
}

void fThoughtRate::StoreAnswer(int point, qint32 time)
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const int thought = s.ResponseColumn;
    const QVariant &labelValue = s.LabelValues[size_t(point)];
    StoreResponseValue(labelValue.typeId() == QMetaType::QString ? labelValue : QVariant(point), thought);
    StoreResponseTime(time, thought);
    if (record.TL[size_t(point)].contains(u"<specify>")) {
        StoreResponseValue(AskSpecifiedAnswer(lText(point)->text(), true, false), thought);
        MarkTextColumn(thought);
        if (isUnloaded())
            return;
    }
    const QString skip = record.Skip[size_t(point)];
    s.SkipTarget = skip;
    if (thought >= ThoughtStore::instance().ThoughtCount(s.RatedListing)) {
        EndItem(skip);
        return;
    }
    s.ResponseColumn = qint16(thought + 1);
    NextThought();
}

void fThoughtRate::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    PlayClick();
    if (button == u"GoBack" && !isUnloaded())
        EndItemGoBack();
}

} // namespace runner::items
