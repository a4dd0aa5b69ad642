#include "runner/items/media/MediaWindows.h"

#include "Ovidane.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/media/ItemVideo.h"
#include "runner/items/media/PicturePrefetch.h"
#include "runner/items/media/PixelGridWindow.h"
#include "runner/items/media/fImage.h"
#include "runner/items/media/fMovie.h"
#include "runner/items/media/fSound.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace runner::items {

void MediaWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(QStringLiteral("fMovie"), [] { return new fMovie; });
    // Made ahead: the next picture item's window waits while a picture is up.
    factory.registerWindow(
        QStringLiteral("fImage"), [] { return new fImage; }, ItemWindowFactory::Ahead::Build);
    factory.registerWindow(QStringLiteral("fSound"), [] { return new fSound; });
    // Asking once connects to the sound server, so that its devices are
    // known by the first sound item.
    QMediaDevices::audioOutputs();
    PicturePrefetch::LimitAllocation();
    FrameworkServices::setItemVideoPlayer([] { ItemVideo::PlayItemVideo(); });
    Ovidane::setMessageHandler(
        [](const QString &text) { platform::MsgBox(text, platform::Msg::OkOnly | platform::Msg::Information); });
    Ovidane::setPathResolver(
        [](const QString &name) { return platform::PathHelper::resolve(platform::PathHelper::toNative(name)); });
}

void MediaWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

void MediaWindows::ShowLocationPoints(const QWidget *mainWindow)
{
    (new fPixels)->Load(mainWindow);
}

void MediaWindows::ShowSizing(const QWidget *mainWindow)
{
    (new fPixels2)->Load(mainWindow);
}

} // namespace runner::items
