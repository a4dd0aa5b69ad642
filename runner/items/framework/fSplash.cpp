#include "runner/items/framework/fSplash.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "runner/engine/RunnerCommandLine.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVersionNumber>

namespace runner::items {

namespace {

constexpr int PictureWidth = 475;
constexpr int PictureHeight = 278;

// The splash picture, drawn for this program.
QPixmap splashPicture()
{
    QPixmap pixmap(PictureWidth, PictureHeight);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, PictureHeight);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(5, 10, 30));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(54);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 70, PictureWidth, 80), Qt::AlignCenter, QStringLiteral("Sorvanta"));
    QFont line(QStringLiteral("Sans Serif"));
    line.setPixelSize(16);
    painter.setFont(line);
    painter.drawText(QRect(0, 150, PictureWidth, 30), Qt::AlignCenter, QStringLiteral("Experiment runner"));
    return pixmap;
}

} // namespace

fSplash::fSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_image1(new QLabel(this)), m_lblversion(new QLabel(this))
{
    setObjectName(QStringLiteral("fSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips::toPixelsX(5952), Twips::toPixelsY(3576));
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(splashPicture());
    m_image1->setGeometry(0, 0, PictureWidth, PictureHeight);
    m_image1->installEventFilter(this);
    m_lblversion->setObjectName(QStringLiteral("lblversion"));
    m_lblversion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblversion->setAttribute(Qt::WA_TranslucentBackground);
    m_lblversion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(7.8);
    font.setBold(true);
    m_lblversion->setFont(font);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer1.setTimerType(Qt::PreciseTimer);
    m_timer2.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &fSplash::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &fSplash::Timer2_Timer);
}

void fSplash::Start(bool shown)
{
    auto *splash = new fSplash;
    if (shown)
        splash->ShowSplash();
    else
        splash->Load();
}

QString fSplash::versionText() const
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("v %1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

void fSplash::ShowSplash()
{
    Load();
}

void fSplash::Load()
{
    SessionState &s = Session();
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->depth() == 8)
        platform::MsgBox(QStringLiteral("Your display is currently set to 256 colors.  Sorvanta graphics are designed "
                                        "for a display with greater color depth.  You can set this by right-clicking "
                                        "on your desktop and selecting 'properties' and then 'settings,' or by "
                                        "selecting 'display' from your control panel."),
                         platform::Msg::OkOnly | platform::Msg::Information, QString());
    s.CommandLine = RunnerCommandLine::Clean(RunnerStartup::ProcessCommandLine());

    SessionShell &shell = SessionShell::instance();
    if (!s.CommandLine.isEmpty()) {
        shell.LoadMainWindow();
        int width = s.ScreenWidth;
        int height = s.ScreenHeight;
        if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && (width <= 0 || height <= 0)) {
            width = qRound(Twips::fromPixelsX(screen->geometry().width()));
            height = qRound(Twips::fromPixelsY(screen->geometry().height()));
        }
        shell.SetMainWindowPlacement(1, 1, width, height, 2);
        Unload();
        return;
    }

    m_lblversion->setText(versionText());
    m_lblversion->adjustSize();
    m_lblversion->move(449 - m_lblversion->width(), PictureHeight - m_lblversion->height() - 8);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    resize(PictureWidth, PictureHeight);
    show();
    raise();
    shell.LoadMainWindow();

    const std::uint32_t stamp = platform::timeGetTime();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (!isActiveWindow() && platform::timeGetTime() - stamp <= 3000);

    m_timer1.setInterval(1000);
    m_timer2.setInterval(3000);
    m_timer1.start();
    m_timer2.start();
}

void fSplash::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_timer1.stop();
    m_timer2.stop();
    hide();
    platform::DeferredDeletion::deleteLater(this);
    RunnerStartup::StartCommandLineRun();
}

void fSplash::Timer1_Timer()
{
    SessionShell::instance().ShowMainWindow();
    raise();
}

void fSplash::Timer2_Timer()
{
    closeSplash();
}

void fSplash::closeSplash()
{
    m_timer1.stop();
    m_timer2.stop();
    SessionShell::instance().ShowMainWindow();
    Unload();
}

void fSplash::keyPressEvent(QKeyEvent *event)
{
    // Any character key closes the splash at once; other keys do nothing.
    if (!event->text().isEmpty())
        closeSplash();
}

bool fSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image1 && event->type() == QEvent::MouseButtonPress) {
        hide();
        closeSplash();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace runner::items
