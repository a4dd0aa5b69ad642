#include "runner/shell/fAbout2.h"

#include "platform/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMediaPlayer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>

namespace runner::shell {

using namespace Qt::StringLiterals;

namespace {

constexpr int BoxWidth = 619;
constexpr int BoxHeight = 382;
constexpr int PictureWidth = 327;
constexpr int PictureHeight = 339;
constexpr std::uint32_t RevealMs = 30000;

// The hidden picture: a stave with a few notes of the tune, drawn here.
QPixmap hiddenPicture()
{
    QPixmap pixmap(PictureWidth, PictureHeight);
    pixmap.fill(QColor(250, 244, 226));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 50, 40), 2));
    for (int line = 0; line < 5; ++line)
        painter.drawLine(20, 120 + line * 14, PictureWidth - 20, 120 + line * 14);
    const int heights[] = {162, 148, 134, 148, 141, 148, 155, 162};
    painter.setBrush(QColor(60, 50, 40));
    for (int i = 0; i < 8; ++i) {
        const int x = 45 + i * 34;
        painter.drawEllipse(QPointF(x, heights[i]), 7, 5);
        painter.drawLine(x + 7, heights[i], x + 7, heights[i] - 38);
    }
    QFont font(u"Arial"_s);
    font.setPointSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 230, PictureWidth, 40), Qt::AlignCenter, u"Sorvanta Loop"_s);
    return pixmap;
}

} // namespace

fAbout2::fAbout2(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(u"fAbout2"_s);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    m_version = new QLabel(this);
    m_version->setObjectName(u"lblVersion"_s);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_version->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(u"MS Sans Serif"_s);
    font.setPointSizeF(7.8);
    font.setBold(true);
    m_version->setFont(font);
    m_version->setStyleSheet(u"color: white; background: transparent;"_s);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"Picture1"_s);
    m_picture->setPixmap(hiddenPicture());
    m_picture->resize(PictureWidth, PictureHeight);
    m_picture->setFocusPolicy(Qt::StrongFocus);
    m_picture->installEventFilter(this);
    m_picture->hide();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setTimerType(Qt::PreciseTimer);
    // The 30 seconds are read on the runner's clock.
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &fAbout2::Timer1_Timer);
    m_player = new QMediaPlayer(this);
    m_player->setObjectName(u"MediaPlayer1"_s);
    m_output = platform::AudioOutput::attachTo(m_player);
}

fAbout2::~fAbout2() = default;

QString fAbout2::CreditText()
{
    return u"\"Sorvanta Loop\", written for Sorvanta and played by its own sine-tone synthesizer."_s;
}

void fAbout2::Load()
{
    m_creditShown = 0;
    setFixedSize(BoxWidth, BoxHeight);
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    m_version->setText(
        u"Version %1.%2.%3"_s.arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion()));
    m_version->setGeometry(BoxWidth - 260, 12, 240, 20);
    m_picture->move((BoxWidth - PictureWidth) / 2, (BoxHeight - PictureHeight) / 2 - 10);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    play(u"\\utilities\\sounds\\about.wav"_s, 1);
    m_loadTime = platform::timeGetTime();
    m_timer1->start();
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void fAbout2::play(const QString &file, int playCount)
{
    m_player->stop();
    m_player->setLoops(playCount);
    m_player->setSource(QUrl::fromLocalFile(platform::PathHelper::programPath(file)));
    m_player->play();
}

void fAbout2::Timer1_Timer()
{
    if (m_unloaded || platform::timeGetTime() - m_loadTime < RevealMs)
        return;
    m_timer1->stop();
    m_creditShown = 1;
    m_picture->show();
    m_picture->setFocus(Qt::OtherFocusReason);
    play(u"\\utilities\\sounds\\song.wav"_s, 99);
}

void fAbout2::HidePicture()
{
    if (!m_picture->isVisible())
        return;
    m_picture->hide();
    // Hiding takes the focus from the picture; the credit follows from that,
    // once, whether or not the window system reports the focus change.
    PictureLostFocus();
}

void fAbout2::PictureLostFocus()
{
    if (m_unloaded || m_creditShown == 0)
        return;
    m_creditShown = 0;
    platform::MsgBox(CreditText(), platform::Msg::OkOnly | platform::Msg::Information);
    Unload();
}

void fAbout2::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1->stop();
    m_player->stop();
    hide();
    // Unloaded while its credit box is up (that box takes the focus away),
    // the handler that showed the box is still on the stack: the window goes
    // once the box has returned.
    platform::DeferredDeletion::deleteLater(this);
}

bool fAbout2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && !m_unloaded) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_creditShown = 1;
            break;
        case QEvent::FocusOut:
            if (!m_picture->isVisible())
                PictureLostFocus();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            HidePicture();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void fAbout2::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_picture->isVisible())
        HidePicture();
    else
        Unload();
}

void fAbout2::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    Unload();
}

void fAbout2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_creditShown == 0 && isVisible())
        Unload();
}

void fAbout2::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The box's picture: a dusk gradient with the program's name, in a fixed frame.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(120, 60, 110));
    painter.fillRect(rect(), gradient);
    QFont font(u"Arial"_s);
    font.setPointSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, u"Sorvanta"_s);
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, u"Experiments, one participant at a time"_s);
    painter.setPen(QPen(QColor(200, 200, 200), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

} // namespace runner::shell
