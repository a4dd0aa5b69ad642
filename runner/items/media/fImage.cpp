#include "runner/items/media/fImage.h"

#include "platform/Clock.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/media/ImagePlacement.h"
#include "runner/items/media/PicturePrefetch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace runner::items {

Q_LOGGING_CATEGORY(lcImage, "sorvanta.image")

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

// The item the sequencer presents next when no skip intervenes, if it is an
// image item; null otherwise. A wrong guess costs nothing but a decoding on
// the side.
const ItemRecord *nextPictureItem()
{
    const SessionState &s = Session();
    const auto record = [&s](int index) -> const ItemRecord * {
        return index >= 1 && index < s.ItemTable.size() ? &s.ItemTable[index] : nullptr;
    };
    if (s.CurrentItem <= 0 || s.ItemPosition + 1 > s.ItemCount)
        return nullptr;
    const ItemRecord *atPosition = record(s.ItemPosition + 1);
    const ItemRecord *group = atPosition ? record(atPosition->BGR2) : nullptr;
    const ItemRecord *next = group ? record(group->WGR2) : nullptr;
    if (!next || next->Omit == 1 || next->Type.toLower() != u"image file" || next->File.isEmpty())
        return nullptr;
    return next;
}

// A picture drawn stretched is decoded at no more than the screen's pixels;
// one at its own size is drawn pixel for pixel and is decoded whole.
QSize decodeBound(const ImagePlacement &placement)
{
    if (!placement.stretched())
        return {};
    const QSize twips = screenTwips();
    return QSize(qMax(1, Twips::toPixelsX(twips.width())), qMax(1, Twips::toPixelsY(twips.height())));
}

} // namespace

fImage::fImage() : MediaItemWindow(QStringLiteral("fImage"), QStringLiteral("Image"), 0x808080, false)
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

    // The whole picture is decoded here, before the onset. Only a file that
    // is not there is "not found"; one that cannot be decoded is reported
    // as the error it is. Either way the item is skipped.
    const QString path = locate(file);
    if (!QFileInfo(path).isFile()) {
        skipMissing(file);
        return;
    }
    ImagePlacement placement{s.ImageLeft, s.ImageTop, s.ImageHeight, s.ImageWidth};
    const QSize bound = decodeBound(placement);
    PicturePrefetch::Picture picture = PicturePrefetch::instance().Take(path, bound);
    m_prefetched = !picture.image.isNull();
    if (!m_prefetched)
        picture = PicturePrefetch::Decode(path, bound);
    if (picture.image.isNull() || picture.size.height() <= 0) {
        qCWarning(lcImage) << "cannot decode" << path << picture.error;
        skipUnreadable(QStringLiteral("481Invalid picture"));
        return;
    }
    m_image2->setPixmap(QPixmap::fromImage(std::move(picture.image)));
    m_image2->setScaledContents(placement.stretched());
    const QSize area(qRound(Twips::fromPixelsX(Picture1()->width())), qRound(Twips::fromPixelsY(Picture1()->height())));
    const QRect twips = placement.place(picture.size, area, screenTwips(), Twips::perPixelX(), Twips::perPixelY());
    m_image2->setGeometry(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()), Twips::toPixelsX(twips.width()),
                          Twips::toPixelsY(twips.height()));
    m_image2->show();

    PlaceItemForm();
    ShowItem();
    TakeOnset();
    AfterOnset([this] {
        if (m_duration >= 1)
            Timer1()->start();
        // While this picture is up, the next one is decoded (its window is
        // made ahead as that of every item kind that allows it).
        if (const ItemRecord *next = nextPictureItem())
            PicturePrefetch::instance().Prefetch(
                locate(next->File), decodeBound(ImagePlacement{next->Left, next->Top, next->Height, next->Width}));
    });
}

void fImage::tick()
{
    const qint32 elapsed = qint32(platform::timeGetTime() - Session().ItemOnsetTime);
    if (elapsed > m_duration)
        finish();
}

} // namespace runner::items
