#include "runner/items/media/ItemVideo.h"

#include "Ovidane.h"
#include "platform/PathHelper.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/media/AceMedia.h"

#include <QGuiApplication>
#include <QScreen>

namespace runner::items {

namespace {

// The enhanced player waits at its design place, largely outside the
// window, until its clip is loaded and it is sized.
constexpr int EnhancedDesignLeft = 9450;
constexpr int EnhancedDesignTop = 7050;
constexpr int EnhancedDesignWidth = 1575;
constexpr int EnhancedDesignHeight = 1170;

QString resolved(const QString &name)
{
    return platform::PathHelper::resolve(platform::PathHelper::toNative(name));
}

} // namespace

const BackVideo *ItemVideo::currentVideo()
{
    if (FrameworkSession::currentItem() > 0) {
        const ItemRecord *record = FrameworkSession::currentRecord();
        return record ? &record->BV : nullptr;
    }
    const FileEntry *entry = FrameworkSession::currentFile();
    return entry ? &entry->BV : nullptr;
}

Ovidane *ItemVideo::videoControl(QWidget *window)
{
    if (!window)
        return nullptr;
    auto *control = window->findChild<Ovidane *>(QStringLiteral("Ovidane1"), Qt::FindDirectChildrenOnly);
    if (!control) {
        control = new Ovidane(window);
        control->setObjectName(QStringLiteral("Ovidane1"));
    }
    return control;
}

AceMedia *ItemVideo::enhancedControl(QWidget *window)
{
    if (!window)
        return nullptr;
    auto *control = window->findChild<AceMedia *>(QStringLiteral("AceMedia1"));
    if (!control) {
        auto *picture = window->findChild<QWidget *>(QStringLiteral("Picture1"), Qt::FindDirectChildrenOnly);
        control = new AceMedia(picture ? picture : window);
        control->setGeometry(Twips::toPixelsX(EnhancedDesignLeft), Twips::toPixelsY(EnhancedDesignTop),
                             Twips::toPixelsX(EnhancedDesignWidth), Twips::toPixelsY(EnhancedDesignHeight));
        // Every window hides it at the end of its clip and sizes it once loaded.
        QObject::connect(control, &AceMedia::ClipFinished, control, &QWidget::hide);
        QObject::connect(control, &AceMedia::ClipLoaded, control, [] { SizeEnhancedVideo(); });
    }
    return control;
}

void ItemVideo::PlayItemVideo()
{
    QWidget *window = FrameworkSession::activeItemForm();
    const BackVideo *video = currentVideo();
    if (!window || !video || video->FileName == u"none")
        return;
    if (FrameworkSession::runnerSettings().UseEnhancedVideo) {
        AceMedia *player = enhancedControl(window);
        player->SetFileName(resolved(video->FileName));
        player->PlayVideo();
        return;
    }
    videoControl(window)->VideoFilePlay(video->FileName, video->Width, video->Top, video->Left);
}

QSize ItemVideo::screenSize()
{
    const SessionState &s = Session();
    if (s.ScreenWidth > 0 && s.ScreenHeight > 0)
        return QSize(Twips::toPixelsX(s.ScreenWidth), Twips::toPixelsY(s.ScreenHeight));
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QSize ItemVideo::enhancedSize(qint16 code, QSize clip, QSize screen)
{
    auto ofScreen = [&](double share) {
        return QSize(qRound(screen.width() * share), qRound(screen.height() * share));
    };
    if (code >= 10)
        return QSize(code, clip.width() > 0 ? qRound(double(code) * clip.height() / clip.width()) : 0);
    switch (code) {
    case -1:
        return screen;
    case -2:
        return ofScreen(0.7);
    case -3:
        return ofScreen(0.5);
    case -4:
        return ofScreen(0.25);
    case 1:
        return clip * 2;
    case 2:
        return QSize(clip.width() / 2, clip.height() / 2);
    default:
        return clip;
    }
}

QPoint ItemVideo::enhancedPlace(QSize screen, QSize video, qint16 top, qint16 left)
{
    auto axis = [](int screenLength, int length, qint16 given) {
        if (given > 0)
            return int(given);
        if (given < 0)
            return 0; // stays 1 twip from the edge
        const int offset = (screenLength - length) / 2;
        return offset > 0 ? offset : 0;
    };
    return QPoint(axis(screen.width(), video.width(), left), axis(screen.height(), video.height(), top));
}

void ItemVideo::SizeEnhancedVideo()
{
    QWidget *window = FrameworkSession::activeItemForm();
    const BackVideo *video = currentVideo();
    AceMedia *player = window ? window->findChild<AceMedia *>(QStringLiteral("AceMedia1")) : nullptr;
    if (!video || !player)
        return;
    const QSize screen = screenSize();
    const QSize size = enhancedSize(video->Width, QSize(player->GetClipWidth(), player->GetClipHeight()), screen);
    player->setGeometry(QRect(enhancedPlace(screen, size, video->Top, video->Left), size));
    player->show();
    player->raise();
}

} // namespace runner::items
