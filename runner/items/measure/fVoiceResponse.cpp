#include "runner/items/measure/fVoiceResponse.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/measure/clVoxTime.h"

#include <QLoggingCategory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcVoiceWindow, "sorvanta.voiceresponse")

fVoiceResponse::fVoiceResponse(clVoxTime &voiceKey)
    : RatingScaleWindow(QStringLiteral("fVoiceResponse"), QStringLiteral("chkResponse"), false, 300,
                        QRectF(8340, 4740, 795, 1575), false),
      m_voiceKey(voiceKey)
{
    QFont question(QStringLiteral("MS Sans Serif"));
    question.setPointSizeF(12);
    question.setBold(true);
    lQuestion()->setFont(question);
    for (int i = 1; i <= MaxPoints; ++i) {
        QFont box(QStringLiteral("Arial"));
        box.setPointSizeF(11.4);
        box.setBold(true);
        chkResponse(i)->setFont(box);
    }
    if (Bar1()) {
        m_rtOK = new QFrame(Bar1());
        placeControl(m_rtOK, QStringLiteral("rtOK"), 4800, 120, 372, 252);
        const int radius = qMin(m_rtOK->width(), m_rtOK->height()) / 2;
        m_rtOK->setStyleSheet(QStringLiteral("background-color: #008000; border-radius: %1px;").arg(radius));
        m_rtOK->hide();
    }
}

int fVoiceResponse::optionCount() const
{
    return qBound(0, int(NumberRules::LeadingNumber(item().ParVal)), int(MaxPoints));
}

QString fVoiceResponse::RecordingPath(const QString &experimentFolder, const SessionCode &subject, const QString &file)
{
    if (file.isEmpty() || file.compare(u"none", Qt::CaseInsensitive) == 0 || file.contains(u':'))
        return {};
    // The name is one file of the subject's folder: a separator or a folder
    // name of its own could place the recording anywhere on the disk.
    if (file.contains(u'\\') || file.contains(u'/') || file == u"." || file == u"..") {
        qCWarning(lcVoiceWindow) << "the recording name" << file << "is not a plain file name; nothing is recorded";
        return {};
    }
    const std::optional<QString> folder = subject.pathName();
    if (!folder) {
        qCWarning(lcVoiceWindow) << "the subject code" << subject.text()
                                 << "cannot name a folder of the voice recordings; nothing is recorded";
        return {};
    }
    return platform::PathHelper::toNative(experimentFolder + u"\\data\\voice\\" + *folder + u'\\' + file);
}

void fVoiceResponse::Load()
{
    SessionState &s = Session();
    ItemRecord &record = item();
    if (record.ParVal.isEmpty() || record.ParVal.compare(u"none", Qt::CaseInsensitive) == 0)
        record.ParVal = QStringLiteral("0");
    m_voiceEndSignal = false;
    m_voiceMeasured = false;
    m_questionShown = false;
    m_taken = 0;
    s.ChosenPoint = 0;
    if (s.ColumnsPerItem.contains(s.CurrentQuestionnaire, s.CurrentItem))
        s.ColumnsPerItem(s.CurrentQuestionnaire, s.CurrentItem) = 2;
    LayoutRatingScale(optionCount(), false);

    SetActiveItemForm();
    PrepareItemForm();
    BuildItemToolbar(record.Duration <= 0);
    StartItemMedia();
    PlaceItemForm();
    ShowItem();
    startMeasurement();
    if (isUnloaded())
        return;
    WaitForOnset(record.Onset, [this] {
        lQuestion()->setText(item().Wording2);
        lQuestion()->show();
        m_questionShown = true;
        TakeOnset();
        AfterOnset([this] {
            // Both the voice time and the time limit count from the question's onset.
            m_voiceKey.setReference(Session().ItemOnsetTime);
            if (item().Duration > 0)
                StartTimeLimit([this] { timeLimitTick(); });
        });
        setFocus(Qt::OtherFocusReason);
    });
}

void fVoiceResponse::startMeasurement()
{
    connect(&m_voiceKey, &clVoxTime::voiceOnset, this, [this] {
        if (!isUnloaded() && m_rtOK)
            m_rtOK->show();
    });
    connect(&m_voiceKey, &clVoxTime::measured, this, [this](qint32 result, const QString &writeError) {
        if (isUnloaded())
            return;
        const QString file = item().File;
        const bool named = !file.isEmpty() && file.compare(u"none", Qt::CaseInsensitive) != 0;
        StoreResponseTime(result, 1);
        StoreResponseValue(named ? file : QStringLiteral("voice"), 1);
        if (!writeError.isEmpty())
            reportOnce(writeError);
        measurementEnded();
    });
    connect(&m_voiceKey, &clVoxTime::failed, this, [this](const QString &message) {
        if (isUnloaded())
            return;
        reportOnce(u"The voice response could not be measured: " + message);
        measurementEnded();
    });
    const SessionIdentity &identity = Session().Identity;
    const QString path = RecordingPath(identity.ExperimentFolder, identity.subject(), item().File);
    if (!m_voiceKey.getVoxTime(path)) {
        reportOnce(u"The voice response could not be measured: " + m_voiceKey.errorText());
        if (!isUnloaded())
            measurementEnded();
    }
}

void fVoiceResponse::reportOnce(const QString &message)
{
    // One message per session: a lab without a microphone is told, and the
    // session's later voice items end without asking again.
    static std::uint32_t reportedSession = 0;
    static bool reported = false;
    const std::uint32_t session = Session().SessionStartTime;
    qCWarning(lcVoiceWindow).noquote() << message;
    if (reported && reportedSession == session)
        return;
    reported = true;
    reportedSession = session;
    platform::MsgBox(message, platform::Msg::OkOnly | platform::Msg::Exclamation, Session().Message(111));
}

void fVoiceResponse::measurementEnded()
{
    m_voiceEndSignal = true;
    m_voiceMeasured = true;
    disconnect(&m_voiceKey, nullptr, this, nullptr);
    // Without a time limit the item ends at the first tick from here.
    StartTimeLimit([this] { timeLimitTick(); });
}

void fVoiceResponse::timeLimitTick()
{
    const std::uint32_t now = platform::timeGetTime();
    if (!m_questionShown || qint64(qint32(now - Session().ItemOnsetTime)) <= item().Duration)
        return;
    raiseEndSignal(now);
    if (!m_voiceMeasured)
        return; // the limit ends the measurement; the item ends at a tick after it
    Timer1()->stop();
    Bar1_ButtonDown(QStringLiteral("Continue"), QStringLiteral("0"));
}

void fVoiceResponse::raiseEndSignal(std::uint32_t time)
{
    if (m_voiceEndSignal)
        return;
    m_voiceEndSignal = true;
    m_voiceKey.raiseEndSignal(time);
}

void fVoiceResponse::PointClicked(int option)
{
    if (isUnloaded())
        return;
    const std::uint32_t stamp = InputEventTime();
    QPushButton *box = chkResponse(option);
    if (!ClicksAllowed() || m_taken != 0) {
        box->setChecked(false);
        return;
    }
    Session().ResponseStamp = stamp;
    if (!lQuestion()->text().isEmpty() && StampedResponseTime() > 200)
        takeChoice(option, stamp);
    else
        box->setChecked(false); // too early: not taken, so not shown as chosen
    setFocus(Qt::OtherFocusReason);
}

void fVoiceResponse::takeChoice(int option, std::uint32_t stamp)
{
    m_taken = option;
    chkResponse(option)->setChecked(true);
    for (int i = 1; i <= optionCount(); ++i)
        chkResponse(i)->setEnabled(false);
    StoreResponseTime(ResponseTimeAt(stamp), 2);
}

void fVoiceResponse::KeyDown(int &keyCode, int shift)
{
    SessionState &s = Session();
    if (shift == 0 && !PlainKeysAllowed())
        return;
    if (PressBarKey(keyCode, shift, QStringLiteral("1"), BarKeys::ContinueAndGoBack))
        return;
    if (!m_questionShown)
        return;
    const std::uint32_t stamp = InputEventTime();
    s.ResponseStamp = stamp;
    if (!lQuestion()->text().isEmpty() && StampedResponseTime() > 200) {
        const QVariant choice = KeyChoice(keyCode);
        if (choice.isValid())
            s.ChosenPoint = choice;
        const double n = NumericValue(s.ChosenPoint);
        if (n > 0 && n <= optionCount() && n == int(n) && m_taken == 0)
            takeChoice(int(n), stamp);
    }
    if (isUnloaded())
        return;
    setFocus(Qt::OtherFocusReason);
    ChoiceWindow::KeyDown(keyCode, shift); // the Right arrow: experimenter keys
    keyCode = 0;
}

void fVoiceResponse::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (isUnloaded())
        return;
    // The first Continue only ends the running measurement, also when the
    // measurement's end follows at once; the item ends at the next tick.
    const bool measured = m_voiceMeasured;
    raiseEndSignal(InputEventTime());
    if (!measured)
        return;
    PlayClick();
    if (!m_questionShown)
        return;
    if (button == u"GoBack") {
        EndItemGoBack();
        return;
    }
    if (button != u"Continue")
        return;
    SessionState &s = Session();
    const ItemRecord &record = item();
    SetTimer1Enabled(false);
    AppendAnswer(record.VarName, QString());
    const int entry = s.AnswerCount;
    if (m_taken > 0) {
        const int i = m_taken;
        StoreResponseValue(i, 2);
        s.AnswerList[entry].Answer = lText(i)->text();
        if (s.LabelValues[size_t(i)].typeId() == QMetaType::QString)
            StoreResponseValue(s.LabelValues[size_t(i)], 2);
        if (record.TL[size_t(i)].contains(u"pecify>")) {
            const QString answer = AskSpecifiedAnswer(lText(i)->text(), false, false);
            StoreResponseValue(answer, 2);
            MarkTextColumn(2);
            s.AnswerList[entry].Answer = answer;
        }
    }
    if (isUnloaded())
        return; // the questionnaire's time ran out while the prompt was open
    QString skip = record.Skip[1];
    const double n = NumericValue(s.ChosenPoint);
    if (n > 0 && n <= 12 && n == int(n))
        skip = record.Skip[size_t(n)];
    EndItem(skip);
}

void fVoiceResponse::FormUnload()
{
    // The questionnaire's time limit may close the window while the voice
    // key measures: the measurement ends with it (the recording is kept).
    disconnect(&m_voiceKey, nullptr, this, nullptr);
    if (m_voiceKey.measuring())
        m_voiceKey.abandon();
}

} // namespace runner::items
