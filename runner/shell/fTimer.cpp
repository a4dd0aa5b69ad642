#include "runner/shell/fTimer.h"

#include "platform/Clock.h"
#include "runner/engine/Twips.h"

#include <QLabel>
#include <QTimer>

#include <cmath>

namespace runner::shell {

fTimer::fTimer(qint32 durationMs, int sessionWindowHeight, int screenWidth, qint16 *shown, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_shown(shown), lTimeLeft(new QLabel(QStringLiteral("00:00"), this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("fTimer"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (m_shown)
        *m_shown = -1;

    const int width = engine::Twips::toPixelsX(1596);
    const int height = engine::Twips::toPixelsY(336);
    setFixedSize(width, height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    move(engine::Twips::toPixelsX((screenWidth - 1596) / 2.0), engine::Twips::toPixelsY(sessionWindowHeight - 336));

    lTimeLeft->setObjectName(QStringLiteral("lTimeLeft"));
    lTimeLeft->setGeometry(0, 0, width, height);
    lTimeLeft->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(13.8);
    font.setBold(true);
    lTimeLeft->setFont(font);
    QPalette labelPal = lTimeLeft->palette();
    labelPal.setColor(QPalette::WindowText, QColor(192, 255, 255));
    lTimeLeft->setPalette(labelPal);

    m_end = platform::timeGetTime() + std::uint32_t(countdownSeconds(durationMs)) * 1000u;

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &fTimer::tick);
    tick();
    Timer1->start();
    show();
    raise();
}

fTimer::~fTimer()
{
    if (m_shown)
        *m_shown = 0;
}

int fTimer::countdownSeconds(qint32 durationMs)
{
    return int(std::abs(std::floor(double(durationMs) / 1000.0)));
}

QString fTimer::formatRemaining(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 hours = seconds / 3600;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

QString fTimer::caption() const
{
    return lTimeLeft->isHidden() ? QString() : lTimeLeft->text();
}

void fTimer::tick()
{
    // Whole seconds, rounded up: the display reads 00:00 only once the limit is reached.
    const qint64 leftMs = qint64(std::int32_t(m_end - platform::timeGetTime()));
    const qint64 seconds = leftMs <= 0 ? 0 : (leftMs + 999) / 1000;
    const QString text = formatRemaining(seconds);
    if (text == QLatin1String("00:00"))
        lTimeLeft->hide(); // never shown again while the window lives
    lTimeLeft->setText(text);
}

} // namespace runner::shell
