#include "runner/items/media/MediaItemWindow.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/ColourNumber.h"
#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/media/ItemVideo.h"

namespace runner::items {

MediaItemWindow::MediaItemWindow(const QString &formName, const QString &caption, qint32 backColour, bool clickSound)
    : ItemWindow(formName), m_clickSound(clickSound)
{
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColourNumber::toColor(backColour));
    setPalette(colours);
}

Ovidane *MediaItemWindow::Ovidane1()
{
    return ItemVideo::videoControl(this);
}

AceMedia *MediaItemWindow::enhancedPlayer()
{
    return ItemVideo::enhancedControl(this);
}

bool MediaItemWindow::atFileLevel()
{
    return FrameworkSession::currentItem() <= 0;
}

QString MediaItemWindow::locate(const QString &file)
{
    return platform::PathHelper::resolve(platform::PathHelper::toNative(file));
}

void MediaItemWindow::finish()
{
    if (isUnloaded())
        return;
    if (atFileLevel()) {
        EndItem(QString());
        return;
    }
    StoreResponse(QStringLiteral("ok"), TakeResponseTime());
    const ItemRecord *record = FrameworkSession::currentRecord();
    EndItem(record ? record->SkipTo : QString());
}

void MediaItemWindow::skipMissing(const QString &file)
{
    platform::MsgBox(QStringLiteral("The file '") + platform::PathHelper::toNative(file) +
                         QStringLiteral("' was requested but not found.  This item will be skipped."),
                     platform::Msg::OkOnly | platform::Msg::Information);
    if (!isUnloaded())
        EndItem(QString());
}

void MediaItemWindow::skipUnreadable(const QString &error)
{
    platform::MsgBox(error, platform::Msg::OkOnly);
    if (!isUnloaded())
        EndItem(QString());
}

void MediaItemWindow::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (isUnloaded())
        return;
    if (m_clickSound) {
        QString click = QStringLiteral("CLICK");
        BackgroundMedia::PlayClick(click);
    }
    if (button == u"Continue")
        finish();
    else if (button == u"GoBack")
        EndItemGoBack();
}

void MediaItemWindow::KeyDown(int &keyCode, int shift)
{
    BarKeysOnly(keyCode, shift, QString());
}

} // namespace runner::items
