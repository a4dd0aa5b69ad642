#include "runner/items/measure/fOnLine.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "platform/Joystick.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/ItemPresentation.h"
#include "runner/items/framework/fMain.h"
#include "runner/items/measure/JoystickCalibration.h"
#include "runner/output/DataFileSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScreen>

#include <cmath>

namespace runner::items {

Q_LOGGING_CATEGORY(lcOnLine, "sorvanta.online")

namespace {

constexpr int DesignWidth = 9132;
constexpr int DesignHeight = 1308;
constexpr int SliderLeft = 48;
constexpr int SliderWidth = 9036;

QFont arial(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.8);
    font.setBold(bold);
    return font;
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width), Twips::toPixelsY(height));
}

QString arrayName(const char *name, int i)
{
    return QString::fromLatin1(name) + u'(' + QString::number(i) + u')';
}

} // namespace

// The window manager is left out of the rating's stacking: it would keep
// the full-screen item stage above any window of the normal layers, the
// stay-on-top ones included. Without it, the raises below decide.
fOnLine::fOnLine()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("fOnLine"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(Twips::toPixelsX(DesignWidth), Twips::toPixelsY(DesignHeight));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setGeometry(twips(SliderLeft, 96, SliderWidth, 480));
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setFocusPolicy(Qt::NoFocus);
    // The slider is a control of its own over Text1: the focus box behind it
    // must not show through the groove.
    m_slider->setAutoFillBackground(true);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(twips(4512, 192, 252, 300));
    m_text1->setFrame(false);
    m_text1->setFont(arial(false));
    m_text1->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    m_text1->setFocusPolicy(Qt::NoFocus);
    m_text1->lower();
    for (int i = 1; i <= MaxPoints; ++i) {
        auto *point = new QLabel(this);
        point->setObjectName(arrayName("lSR", i));
        point->setGeometry(twips(0, 576, 300, 500));
        point->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        point->setFont(arial(true));
        point->setTextFormat(Qt::PlainText);
        point->hide();
        m_lSR[size_t(i)] = point;
        auto *text = new QLabel(this);
        text->setObjectName(arrayName("lPL", i));
        text->setGeometry(twips(0, 864, 2004, 500));
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setFont(arial(false));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->hide();
        m_lPL[size_t(i)] = text;
    }
    m_timer1.setTimerType(Qt::PreciseTimer);
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, &fOnLine::Timer1_Timer);
}

fOnLine::~fOnLine()
{
    qApp->removeEventFilter(this);
    if (m_modalLoop)
        m_modalLoop->quit();
}

std::optional<int> fOnLine::SliderValue(double x, double left, double right, int minimum, int maximum)
{
    if (right == left)
        return std::nullopt;
    const double value = NumberRules::RoundHalfEven((x - left) / (right - left) * (maximum - minimum));
    if (value < minimum || value > maximum)
        return std::nullopt;
    return int(value);
}

QString fOnLine::SecondValues(double low, const std::vector<qint64> &sums, const std::vector<qint64> &counts,
                              int lastSecond)
{
    QStringList values;
    for (int i = 1; i <= lastSecond; ++i) {
        const qint64 count = i < int(counts.size()) ? counts[size_t(i)] : 0;
        if (count == 0) {
            values << QStringLiteral("-1");
            continue;
        }
        const double mean = NumberRules::RoundHalfEven(double(sums[size_t(i)]) / double(count));
        values << QString::number((low * 100 + mean) / 100, 'f', 2);
    }
    return values.join(u',');
}

void fOnLine::readCalibration()
{
    QFile file(platform::PathHelper::programFolder() + u"/utilities/calibratejoystick/settings.txt");
    if (!file.open(QIODevice::ReadOnly))
        return;
    JoystickCalibration::parse(file.readLine(), m_joyLeft, m_joyRight);
}

void fOnLine::Load()
{
    SessionState &s = Session();
    s.OnLineRatingActive = -1;
    s.OnLineRatingCloseAt = qint16(s.ItemPosition + 2);
    if (s.CurrentItem < 1 || s.CurrentItem >= s.ItemTable.size()) {
        Unload();
        return;
    }
    const ItemRecord &record = s.ItemTable.at(s.CurrentItem);
    // The file is the rating item's own (the item after it is merely what is rated).
    m_file = platform::PathHelper::toNative(s.Identity.DataRoot + u"\\data\\" + record.VarName + u"_online.csv");

    const double p = NumberRules::LeadingNumber(record.ParVal);
    const bool noValue = record.ParVal == u"?";
    if (noValue || p < 2) {
        platform::MsgBox(noValue
                             ? QStringLiteral("The on-ling rating item has no parameter value. Edit the current "
                                              "questionnaire and add a parameter value for this item.  For example, "
                                              "a value of (p5) would result in 5 scale points.")
                             : QStringLiteral("The on-line rating item needs at least 2 scale points. Edit the "
                                              "current questionnaire and give this item a parameter value of 2 or "
                                              "more, for example (p5)."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        Unload();
        const int n = int(NumberRules::LeadingNumber(s.ChosenPoint.toString()));
        s.SkipTarget = n >= 1 && n <= 12 ? record.Skip[size_t(n)] : QString();
        FrameworkServices::instance().NextQuestion();
        return;
    }
    const int points = qMin(int(p), MaxPoints);

    // Below the session window's middle, or at the item's own top.
    QRect session = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    if (fMain *main = fMain::instance())
        session = main->geometry();
    const int top = record.Top != 0 ? record.Top : int(session.height() - height() * 1.3 + session.top());
    move(session.left() + (session.width() - width()) / 2, top);

    const int step = (SliderWidth - 355) / (points - 1);
    for (int i = 1; i <= points; ++i) {
        QLabel *point = lSR(i);
        point->setText(record.PL[size_t(i)]);
        point->show();
        point->move(Twips::toPixelsX(SliderLeft + (i - 1) * step + 225) - point->width() / 2, point->y());
        QLabel *text = lPL(i);
        if (record.Spacing > 0) {
            QFont font = text->font();
            font.setPointSizeF(record.Spacing);
            text->setFont(font);
        }
        text->setText(record.TL[size_t(i)]);
        text->show();
        if (i == 1) {
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            text->move(Twips::toPixelsX(112), text->y());
        } else if (i == points) {
            text->setAlignment(Qt::AlignRight | Qt::AlignTop);
            text->move(width() - text->width() - Twips::toPixelsX(177), text->y());
        } else {
            text->move(Twips::toPixelsX(SliderLeft + (i - 1) * step + 225) - text->width() / 2, text->y());
        }
    }
    m_lowValue = NumberRules::LeadingNumber(lSR(1)->text());
    m_scaleLow = qint16(NumberRules::RoundHalfEven(m_lowValue));
    m_scaleHigh = qint16(NumberRules::RoundHalfEven(NumberRules::LeadingNumber(lSR(points)->text())));
    m_slider->setRange(0, (points - 1) * 100);
    m_slider->setTickInterval(100);

    readCalibration();
    if (m_joyRight == 0)
        m_joyRight = 65000;
    m_noJoystick = !platform::Joystick::detect(0);
    if (!m_noJoystick && m_joyLeft == m_joyRight) {
        platform::MsgBox(QStringLiteral("The joystick calibration gives the same value for the left and the right "
                                        "end of the scale, so the joystick cannot move the rating.  Calibrate the "
                                        "joystick again; until then the Left and Right keys move the rating."),
                         platform::Msg::OkOnly | platform::Msg::Exclamation);
        m_noJoystick = true;
    }
    if (m_noJoystick)
        m_slider->setValue(
            int(NumberRules::RoundHalfEven(m_slider->minimum() + (m_slider->maximum() - m_slider->minimum()) / 2.0)));

    s.OnLineRatingActive = -1;
    m_ratingStart = platform::timeGetTime();
    m_lastSecond = 0;
    m_sums.assign(1, 0);
    m_counts.assign(1, 0);
    m_sampling = true;
    m_timer1.start();
    qApp->installEventFilter(this);
    show();
    raise();
    FrameworkServices::instance().NextQuestion();
}

void fOnLine::ShowModal()
{
    Load();
    if (m_unloaded)
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    // The sequencer unloads the window from inside this loop, and the
    // loop may delete it before it returns.
    const QPointer<fOnLine> self(this);
    loop.exec();
    if (self)
        m_modalLoop = nullptr;
}

void fOnLine::Timer1_Timer()
{
    if (!m_sampling)
        return;
    if (!m_noJoystick) {
        if (const std::optional<std::uint32_t> x = platform::Joystick::readX(0)) {
            if (const auto value = SliderValue(*x, m_joyLeft, m_joyRight, m_slider->minimum(), m_slider->maximum()))
                m_slider->setValue(*value);
        }
    }
    m_lastSecond = int(NumberRules::RoundHalfEven((platform::timeGetTime() - m_ratingStart) / 1000.0));
    if (int(m_sums.size()) <= m_lastSecond) {
        m_sums.resize(size_t(m_lastSecond) + 1, 0);
        m_counts.resize(size_t(m_lastSecond) + 1, 0);
    }
    m_sums[size_t(m_lastSecond)] += m_slider->value();
    m_counts[size_t(m_lastSecond)] += 1;
}

namespace {

// The windows the rating stays above: the session window, the item stage and
// item windows of their own, not the boxes and menus shown over them.
bool coversRating(const QObject *watched, const QWidget *rating)
{
    if (watched == rating || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(watched);
    if (!widget->isWindow() || qobject_cast<const QDialog *>(widget))
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
        return false;
    default:
        return true;
    }
}

} // namespace

void fOnLine::keepOnTop()
{
    if (m_unloaded || isHidden())
        return;
    raise();
}

bool fOnLine::eventFilter(QObject *watched, QEvent *event)
{
    // Without a window manager the window mapped or raised last is on top,
    // and a stay-on-top hint means nothing: the item stage coming up for the
    // item under the rating would cover it. So the rating goes back on top
    // whenever another window of the runner comes up. A raise is sent after
    // the other window's own (ZOrderChange follows it); a window being shown
    // is mapped only after its show event, so that raise waits for the event
    // loop. A window manager leaves the rating alone (see the constructor),
    // so there the same raises decide.
    const QEvent::Type type = event->type();
    if ((type == QEvent::ZOrderChange || type == QEvent::Show) && m_sampling && coversRating(watched, this)) {
        if (type == QEvent::ZOrderChange)
            keepOnTop();
        else
            QMetaObject::invokeMethod(this, &fOnLine::keepOnTop, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && m_sampling && watched->isWidgetType() &&
        (static_cast<QWidget *>(watched)->isWindow() || ItemPresentation::IsHosted(static_cast<QWidget *>(watched)))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            const int value = m_slider->value();
            if (key->key() == Qt::Key_Right && value <= m_slider->maximum() - 10)
                m_slider->setValue(value + 10);
            else if (key->key() == Qt::Key_Left && value >= m_slider->minimum() + 10)
                m_slider->setValue(value - 10);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void fOnLine::writeLine()
{
    SessionState &s = Session();
    // Seconds the window stayed open after its last sample (the timer held
    // up) are part of the rating: they are written as seconds without samples.
    if (m_sampling) {
        const int closing = int(NumberRules::RoundHalfEven((platform::timeGetTime() - m_ratingStart) / 1000.0));
        m_lastSecond = std::max(m_lastSecond, closing);
    }
    const QDateTime now = output::datafiles::Now();
    QString line = s.Identity.subject().csvField() + u',' + s.Identity.condition().csvField() + u",'" +
                   output::datafiles::DateText(now) + u"','" + output::datafiles::TimeText(now) + u"'," +
                   QString::number(m_scaleLow) + u',' + QString::number(m_scaleHigh) + u',' +
                   QString::number(m_lastSecond) + u',';
    if (m_lastSecond > 0)
        line += SecondValues(m_lowValue, m_sums, m_counts, m_lastSecond);
    if (!platform::TextCodec::appendText(m_file, line + u"\r\n"))
        qCWarning(lcOnLine) << "the rating line could not be appended to" << m_file;
}

void fOnLine::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1.stop();
    qApp->removeEventFilter(this);
    if (!m_file.isEmpty())
        writeLine();
    m_sampling = false;
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    // Its own loop (ShowModal) is still on the stack until it returns.
    platform::DeferredDeletion::deleteLater(this);
}

void fOnLine::closeEvent(QCloseEvent *event)
{
    // Only the sequencer closes the rating.
    if (m_unloaded)
        event->accept();
    else
        event->ignore();
}

} // namespace runner::items
