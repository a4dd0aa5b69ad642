#include "controls/customitem/SVC.h"

#include "controls/customitem/QuestionFile.h"

#include "platform/Clock.h"
#include "platform/CopyDataChannel.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "platform/ui/QtDialogService.h"

#include <QFile>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <limits>

namespace Vornik {

namespace {

const QString Application = QStringLiteral("Sorvanta");
const QString Section = QStringLiteral("Settings");
const QString SessionWindowTitle = QStringLiteral("Sorvanta_Main");
constexpr quint32 AnswerCode = 3;
constexpr int ControlSizePixels = 42;

// Nearest whole number, halves to the even neighbour.
double rounded(double value)
{
    return std::nearbyint(value);
}

qint32 indexOf(const QVariant &index)
{
    const double value =
        index.typeId() == QMetaType::QString ? QuestionFile::leadingNumber(index.toString()) : index.toDouble();
    const double whole = rounded(value);
    if (!std::isfinite(whole) || whole < std::numeric_limits<qint32>::min() ||
        whole > std::numeric_limits<qint32>::max())
        throw SVCError(6, "Overflow");
    return qint32(whole);
}

QString element(const std::array<QString, 13> &list, const QVariant &index)
{
    const qint32 i = indexOf(index);
    if (i < 0 || i > 12)
        throw SVCError(9, "Subscript out of range");
    return list[size_t(i)];
}

QFont makeFont(const QString &name, bool bold, bool italic, qint16 size)
{
    QFont font(name);
    font.setBold(bold);
    font.setItalic(italic);
    if (size > 0)
        font.setPointSize(size);
    return font;
}

} // namespace

SVC::SVC(QWidget *parent)
    : QWidget(parent), m_startTime(platform::timeGetTime()), m_timer1(new QTimer(this)),
      m_controlFrame(new QPushButton(this))
{
    // The control's boxes show in a researcher's item program, whose wiring
    // knows nothing of the dialog service: the control installs the Qt one
    // itself, unless its host (a test) installed its own.
    static platform::QtDialogService qtDialogs;
    if (&platform::DialogService::instance() == &platform::DialogService::fallback())
        platform::DialogService::setInstance(&qtDialogs);
    m_controlFrame->setObjectName(QStringLiteral("ControlFrame"));
    m_controlFrame->setText(QStringLiteral("SVC"));
    m_controlFrame->setFocusPolicy(Qt::NoFocus);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setInterval(200);
    connect(m_timer1, &QTimer::timeout, this, &SVC::Timer1_Timer);
    m_timer1->start();
    resize(ControlSizePixels, ControlSizePixels);
}

SVC::~SVC() = default;

bool SVC::GetCurrentQuestion()
{
    const QString folder = platform::SettingsStore::GetSetting(Application, Section, QStringLiteral("customPath"));
    platform::SettingsStore::SaveSetting(Application, Section, QStringLiteral("customContinue"),
                                         QStringLiteral("False"));
    m_timer1->start();

    // The folder ends with a backslash already; the doubled one counts as one.
    QFile file(platform::PathHelper::resolve(
        platform::PathHelper::toNative(folder + QStringLiteral("\\current_question.txt"))));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // Sending an answer here would store "none" as if the participant
        // had answered: the item program is told instead.
        platform::MsgBox(u"Can not find " + folder + u"\\current_question.txt for the current custom item type.",
                         platform::Msg::OkOnly, QString());
        return false;
    }
    QString text = platform::TextCodec::decode(file.readAll());
    file.close();
    QuestionFile::parse(text, m_q, m_token);
    if (m_q.Variables == 0)
        m_q.Variables = 1;
    const int answerSlots = qMax(1, m_q.Variables + 1);
    m_q.Response = QStringList(answerSlots, QString());
    m_q.RT = QStringList(answerSlots, QString());
    return true;
}

bool SVC::WrapUp()
{
    m_timer1->stop();
    if (m_q.SkipTo.isEmpty())
        m_q.SkipTo = QStringLiteral("none");
    // Commas separate the answer's fields: none may come from a value.
    const auto field = [](QString value) { return value.remove(u','); };
    QString text;
    for (int i = 1; i < m_q.Response.size(); ++i)
        text += field(m_q.Response.at(i)) + u',';
    for (int i = 1; i < m_q.RT.size(); ++i)
        text += field(m_q.RT.at(i)) + u',';
    text += field(m_q.SkipTo);

    QByteArray data = platform::TextCodec::encode(text);
    data.append('\0');
    if (data.size() > platform::CopyDataChannel::MaxData) {
        platform::MsgBox(QStringLiteral("The answer is longer than 9,999 characters and cannot be sent."),
                         platform::Msg::OkOnly, QString());
        return false;
    }
    return platform::CopyDataChannel::send(SessionWindowTitle, AnswerCode, m_token.toLatin1(), data) ==
           platform::CopyDataChannel::SendResult::Delivered;
}

void SVC::Timer1_Timer()
{
    const QString value = platform::SettingsStore::GetSetting(Application, Section, QStringLiteral("customContinue"),
                                                              QStringLiteral("False"));
    if (value.compare(u"True", Qt::CaseInsensitive) != 0)
        return;
    platform::SettingsStore::SaveSetting(Application, Section, QStringLiteral("customContinue"),
                                         QStringLiteral("False"));
    emit ContinueClicked();
}

qint16 SVC::Points() const
{
    const double value = rounded(QuestionFile::leadingNumber(m_q.ParVal));
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw SVCError(6, "Overflow");
    return qint16(value);
}

QString SVC::TextLabel(const QVariant &index) const
{
    return element(m_q.TL, index);
}

QString SVC::PointLabel(const QVariant &index) const
{
    return element(m_q.PL, index);
}

QString SVC::Skip(const QVariant &index) const
{
    return element(m_q.Skip, index);
}

void SVC::setResponse(const QVariant &index, const QString &text)
{
    const qint32 i = indexOf(index);
    if (!answersReady() || i < 0)
        throw SVCError(9, "Subscript out of range");
    if (i < m_q.Response.size())
        m_q.Response[i] = text;
}

void SVC::setRT(const QVariant &index, const QString &text)
{
    const qint32 i = indexOf(index);
    if (!answersReady() || i < 0)
        throw SVCError(9, "Subscript out of range");
    if (i < m_q.RT.size())
        m_q.RT[i] = text;
}

QString SVC::Response(const QVariant &index) const
{
    const qint32 i = indexOf(index);
    if (i < 0 || i >= m_q.Response.size())
        throw SVCError(9, "Subscript out of range");
    return m_q.Response.at(i);
}

QString SVC::RT(const QVariant &index) const
{
    const qint32 i = indexOf(index);
    if (i < 0 || i >= m_q.RT.size())
        throw SVCError(9, "Subscript out of range");
    return m_q.RT.at(i);
}

qint32 SVC::ElapsedTime() const
{
    return qint32(platform::timeGetTime() - m_startTime);
}

qint32 SVC::TimeNow() const
{
    return qint32(platform::timeGetTime());
}

QFont SVC::QuesFont() const
{
    const Vornik::Style &s = m_q.Style;
    return makeFont(s.QuesFontName, s.QuesFontBold, s.QuesFontItalic, s.QuesFontSize);
}

QFont SVC::InputFont() const
{
    const Vornik::Style &s = m_q.Style;
    return makeFont(s.InputFontName, s.InputFontBold, s.InputFontItalic, s.InputFontSize);
}

QString SVC::WhoIsYourDaddy() const
{
    return QStringLiteral("Vornik, the custom item control of the Sorvanta research suite.");
}

void SVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() != QSize(ControlSizePixels, ControlSizePixels))
        resize(ControlSizePixels, ControlSizePixels);
    m_controlFrame->setGeometry(0, 0, ControlSizePixels, ControlSizePixels);
}

} // namespace Vornik
