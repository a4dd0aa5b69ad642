#include "runner/items/choice/fScale.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/framework/fMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace runner::items {

namespace {

bool isMissingCount(const QString &parVal)
{
    return parVal == u"?" || parVal.isEmpty() || parVal.compare(u"none", Qt::CaseInsensitive) == 0;
}

// "none" and the empty text are the sequencer's "go on": never a skip to the item itself.
bool isSkipToItself(const QString &skip, const QString &varName)
{
    return skip == varName && !skip.isEmpty() && skip != u"none";
}

} // namespace

fScale::fScale()
    : RatingScaleWindow(QStringLiteral("fScale"), QStringLiteral("bResponse"), true, 300, QRectF(8340, 4740, 795, 1575),
                        true)
{
}

void fScale::Load()
{
    ItemRecord &record = item();
    if (isMissingCount(record.ParVal)) {
        platform::MsgBox(QStringLiteral("The current scale item response has no parameter value. ") +
                             QStringLiteral("Edit the current questionnaire and add a parameter value for this ") +
                             QStringLiteral("item.  For example, a value of (p5) would result in 5 scale points."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        // Nothing was answered, so no earlier item's answer chooses where to go.
        EndItem(QStringLiteral("none"));
        return;
    }
    const double points = NumberRules::LeadingNumber(record.ParVal);
    LayoutRatingScale(points > 0 ? int(points) : 0, true);

    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(false);
    PlaceItemForm();
    ShowItem();
    StartItem();
}

void fScale::PointClicked(int point)
{
    if (isUnloaded() || !ClicksAllowed() || !itemStarted())
        return;
    SessionState &s = Session();
    s.ResponseStamp = InputEventTime();
    if (StampedResponseTime() <= 100 || lQuestion()->text().isEmpty())
        return;
    PlayClick();
    s.ChosenPoint = point;
    TakePoint(point, true);
}

void fScale::KeyDown(int &keyCode, int shift)
{
    SessionState &s = Session();
    if (shift == 0 && !PlainKeysAllowed())
        return;
    if (PressBarKey(keyCode, shift, QStringLiteral("1"), BarKeys::GoBack))
        return;
    if (!itemStarted())
        return;
    if (TakeResponseTime() > 100 && !lQuestion()->text().isEmpty()) {
        if (IsCodeKey(keyCode, shift)) {
            EndWithCodeKey(keyCode);
            return;
        }
        const QVariant choice = KeyChoice(keyCode);
        if (choice.isValid()) {
            s.ChosenPoint = choice;
            const double number = NumericValue(choice);
            if (number >= 1 && number <= NumberRules::LeadingNumber(item().ParVal) &&
                number <= RatingScaleWindow::MaxPoints) {
                PlayClick();
                TakePoint(int(number), false);
                if (isUnloaded())
                    return;
            }
        }
    }
    ChoiceWindow::KeyDown(keyCode, shift); // the Right arrow: experimenter keys
    keyCode = 0;
}

void fScale::TakePoint(int point, bool byClick)
{
    SessionState &s = Session();
    ItemRecord &record = item();
    const int column = s.ResponseColumn;
    if (isSkipToItself(record.Skip[size_t(point)], record.VarName)) {
        platform::MsgBox(s.Message(123), platform::Msg::OkOnly | platform::Msg::Information, s.Message(111));
        return;
    }
    const QVariant &labelValue = s.LabelValues[size_t(point)];
    const bool hasValue = labelValue.typeId() == QMetaType::QString;
    StoreResponseValue(hasValue ? labelValue : QVariant(point), column);
    StoreResponseTime(StampedResponseTime(), column);

    QString answerText = record.TL[size_t(point)];
    if (record.TL[size_t(point)].contains(u"<specify>")) {
        answerText = AskSpecifiedAnswer(lText(point)->text(), false, true);
        if (isUnloaded())
            return; // the questionnaire's time ran out while the prompt was open
        StoreResponseValue(answerText, column);
        MarkTextColumn(column);
    }
    AppendAnswer(record.VarName, answerText);
    if (record.File.right(4).compare(u".txt", Qt::CaseInsensitive) == 0)
        WriteAnswerFile(u'~' + record.TL[size_t(point)]);
    if (byClick && s.CurrentFileEntry > 0 && s.CurrentFileEntry < s.FileList.size() &&
        s.FileList.at(s.CurrentFileEntry).Duration != 0) {
        if (fMain *session = fMain::instance())
            session->Timer2()->start();
    }
    EndItem(record.Skip[size_t(point)]);
}

QString fScale::AnswerFilePath(const QString &file)
{
    const QString dataFolder = QDir::cleanPath(platform::PathHelper::join(
        platform::PathHelper::toNative(Session().Identity.DataRoot), QStringLiteral("data")));
    const QString native = platform::PathHelper::toNative(file);
    const bool drive = native.size() >= 2 && native.at(1) == u':';
    if (drive || dataFolder.isEmpty())
        return {};
    const QString path = QDir::cleanPath(
        platform::PathHelper::isAbsolute(native) ? native : platform::PathHelper::join(dataFolder, native));
    if (!path.startsWith(dataFolder + u'/'))
        return {};
    return path;
}

void fScale::WriteAnswerFile(const QString &line)
{
    const QString file = item().File;
    const QString path = AnswerFilePath(file);
    if (path.isEmpty() || !QFileInfo(path).absoluteDir().exists()) {
        platform::MsgBox(u"Path " + platform::PathHelper::toNative(file) + u" not found.",
                         platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    // A failure to write leaves the file as it was, without a message.
    platform::TextCodec::writeLines(platform::PathHelper::resolve(path), QStringList{line});
}

void fScale::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    PlayClick();
    if (itemStarted() && button == u"GoBack")
        EndItemGoBack();
}

void fScale::TimeLimitTick()
{
    SessionState &s = Session();
    const ItemRecord &record = item();
    const std::uint32_t now = platform::timeGetTime();
    if (qint64(now - s.ItemOnsetTime) > record.Duration) {
        // The item ends here once, whatever the key settings: the time-out
        // skips it as the experimenter's Ctrl+Right would.
        Timer1()->stop();
        if (lWarning())
            lWarning()->hide();
        if (!s.Message(102).isEmpty())
            platform::MsgBox(s.Message(102), platform::Msg::OkOnly | platform::Msg::Information, s.Message(115));
        if (isUnloaded())
            return;
        SetActiveItemForm();
        int keyCode = VirtualKey::Right;
        int shift = VirtualKey::Ctrl;
        FrameworkServices::instance().HandleExperimenterKeys(keyCode, shift);
        return;
    }
    UpdateCountdown(record.Warning);
}

} // namespace runner::items
