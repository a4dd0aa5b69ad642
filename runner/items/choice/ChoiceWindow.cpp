#include "runner/items/choice/ChoiceWindow.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/fMain.h"
#include "runner/output/SessionDataOutput.h"

#include <QTimer>

namespace runner::items {

ChoiceWindow::ChoiceWindow(const QString &formName, int parts, QWidget *parent) : ItemWindow(formName, parts, parent) {}

QVariant ChoiceWindow::KeyChoice(int keyCode)
{
    if (keyCode > 111)
        return keyCode - 111;
    if (keyCode >= 97 && keyCode <= 105)
        return keyCode - 96;
    if (keyCode < 97)
        return QString(QChar(keyCode));
    return {};
}

double ChoiceWindow::NumericValue(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return NumberRules::LeadingNumber(value.toString());
    return value.toDouble();
}

bool ChoiceWindow::IsCodeKey(int keyCode, int shift)
{
    return (shift & VirtualKey::Ctrl) && (shift & VirtualKey::Alt) && keyCode >= VirtualKey::Digit0 + 1 &&
           keyCode <= VirtualKey::Digit0 + 9;
}

int ChoiceWindow::CodeKeyValue(int keyCode)
{
    return (keyCode - VirtualKey::Digit0) * 111;
}

ItemRecord &ChoiceWindow::item()
{
    SessionState &s = Session();
    if (s.CurrentItem < 1 || s.CurrentItem >= s.ItemTable.size())
        throw RoutineError::subscript();
    return s.ItemTable[s.CurrentItem];
}

int ChoiceWindow::currentQuestionnaire()
{
    return Session().CurrentQuestionnaire;
}

int ChoiceWindow::currentItemNumber()
{
    return Session().CurrentItem;
}

bool ChoiceWindow::ClicksAllowed()
{
    const QChar mode = item().InputMode;
    return mode.isNull() || mode == u'm';
}

bool ChoiceWindow::PlainKeysAllowed()
{
    const QChar mode = item().InputMode;
    return mode.isNull() || mode == u'k';
}

qint32 ChoiceWindow::responseTime(int column)
{
    const SessionState &s = Session();
    return s.ResponseTimes.contains(s.CurrentQuestionnaire, s.CurrentItem, column)
               ? s.ResponseTimes(s.CurrentQuestionnaire, s.CurrentItem, column)
               : 0;
}

void ChoiceWindow::MarkTextColumn(int column)
{
    output::SessionDataOutput::Layout().setTextFlag(currentQuestionnaire(), currentItemNumber(), column,
                                                    output::DataColumn::Text);
}

void ChoiceWindow::AppendAnswer(const QString &varName, const QString &answer)
{
    SessionState &s = Session();
    if (s.AnswerList.isEmpty())
        s.AnswerList.append(AnswerEntry{});
    ++s.AnswerCount;
    while (s.AnswerList.size() <= s.AnswerCount)
        s.AnswerList.append(AnswerEntry{});
    s.AnswerList[s.AnswerCount] = AnswerEntry{varName, answer};
}

void ChoiceWindow::PlayClick()
{
    QString sound = QStringLiteral("CLICK");
    BackgroundMedia::PlayClick(sound);
}

QString ChoiceWindow::AskSpecifiedAnswer(const QString &label, bool fixedTexts, bool pauseTimeLimits)
{
    SessionState &s = Session();
    QString prompt;
    QString title = QStringLiteral("Please Specify");
    if (fixedTexts || s.Message(124).isEmpty()) {
        prompt = u"You selected '" + label + u"'. Please specify...";
    } else {
        prompt = s.Message(124);
        prompt.replace(QStringLiteral("<insert answer>"), label);
    }
    if (!fixedTexts) {
        if (s.Message(125).isEmpty())
            s.Message(125) = title;
        title = s.Message(125);
    }
    fMain *session = pauseTimeLimits ? fMain::instance() : nullptr;
    if (session)
        session->PauseTimeLimits();
    else if (pauseTimeLimits)
        SetTimer1Enabled(false);
    QString answer = platform::DialogService::instance().InputBox(prompt, title, QString());
    if (session)
        session->ResumeTimeLimits();
    else if (pauseTimeLimits && item().Duration != 0 && !isUnloaded())
        SetTimer1Enabled(true);
    return answer.isEmpty() ? QStringLiteral("<Cancel>") : answer;
}

void ChoiceWindow::EndWithCodeKey(int keyCode)
{
    StoreResponse(CodeKeyValue(keyCode), SinceOnset());
    EndItem(QStringLiteral("none"));
}

void ChoiceWindow::WaitForOnset(int onsetMs, std::function<void()> start)
{
    if (onsetMs <= 0) {
        start();
        return;
    }
    if (!m_onsetTimer) {
        m_onsetTimer = new QTimer(this);
        m_onsetTimer->setTimerType(Qt::PreciseTimer);
        m_onsetTimer->setInterval(1);
    }
    m_onsetTimer->stop();
    m_onsetTimer->disconnect(this);
    TakeOnset();
    AfterOnset([this, onsetMs, start = std::move(start)]() mutable {
        const std::uint32_t begin = Session().ItemOnsetTime;
        connect(m_onsetTimer, &QTimer::timeout, this, [this, begin, onsetMs, start = std::move(start)] {
            if (isUnloaded()) {
                m_onsetTimer->stop();
                return;
            }
            if (qint64(platform::timeGetTime() - begin) <= onsetMs)
                return;
            m_onsetTimer->stop();
            start();
        });
        m_onsetTimer->start();
    });
}

void ChoiceWindow::StartTimeLimit(std::function<void()> tick)
{
    AfterOnset([this, tick = std::move(tick)]() mutable {
        QTimer *timer = createTimer1(100);
        timer->disconnect(this);
        connect(timer, &QTimer::timeout, this, [this, tick = std::move(tick)] {
            if (!isUnloaded())
                tick();
        });
        timer->start();
    });
}

QRectF ChoiceWindow::twips(const QWidget *control)
{
    if (!control)
        return {};
    const QRect g = control->geometry();
    return QRectF(Twips::fromPixelsX(g.x()), Twips::fromPixelsY(g.y()), Twips::fromPixelsX(g.width()),
                  Twips::fromPixelsY(g.height()));
}

void ChoiceWindow::setTwips(QWidget *control, const QRectF &rect)
{
    if (!control)
        return;
    control->setGeometry(Twips::toPixelsX(rect.x()), Twips::toPixelsY(rect.y()),
                         qMax(0, Twips::toPixelsX(rect.width())), qMax(0, Twips::toPixelsY(rect.height())));
}

} // namespace runner::items
