#include "runner/items/media/fImage.h"

#include "platform/Clock.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/media/ImagePlacement.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

QSize screenTwips()
{
    const SessionState &s = Session();
    if (s.ScreenWidth > 0 && s.ScreenHeight > 0)
        return QSize(s.ScreenWidth, s.ScreenHeight);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return QSize(qRound(Twips::fromPixelsX(pixels.width())), qRound(Twips::fromPixelsY(pixels.height())));
}

} // namespace

fImage::fImage()
    : MediaItemWindow(QStringLiteral("fImage"), QStringLiteral("Image"), 0x808080, false)
{
    m_image2 = new QLabel(Picture1());
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image2->hide();
    createTimer1(100);
    connect(Timer1(), &QTimer::timeout, this, &fImage::tick);
}

void fImage::Load()
{
    const SessionState &s = Session();
    const QString file = s.ImageFile;
    m_duration = s.ImageDuration;
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(m_duration == 0);

    // The whole picture is decoded here, before the onset; a file that is
    // missing or cannot be decoded, or a picture without a height, is skipped.
    QImageReader reader(locate(file));
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.height() <= 0) {
        skipMissing(file);
        return;
    }
    ImagePlacement placement{s.ImageLeft, s.ImageTop, s.ImageHeight, s.ImageWidth};
    m_image2->setPixmap(QPixmap::fromImage(picture));
    m_image2->setScaledContents(placement.stretched());
    const QSize area(qRound(Twips::fromPixelsX(Picture1()->width())), qRound(Twips::fromPixelsY(Picture1()->height())));
    const QRect twips = placement.place(picture.size(), area, screenTwips(), Twips::perPixelX(), Twips::perPixelY());
    m_image2->setGeometry(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()), Twips::toPixelsX(twips.width()),
                          Twips::toPixelsY(twips.height()));
    m_image2->show();

    PlaceItemForm();
    ShowItem();
    TakeOnset();
    AfterOnset([this] {
        if (m_duration >= 1)
            Timer1()->start();
    });
}

void fImage::tick()
{
    const qint32 elapsed = qint32(platform::timeGetTime() - Session().ItemOnsetTime);
    if (elapsed > m_duration)
        finish();
}
