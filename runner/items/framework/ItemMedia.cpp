#include "runner/items/framework/ItemMedia.h"

#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/FrameworkSession.h"

namespace runner::items {

void ItemMedia::StartItemMedia()
{
    FrameworkServices &services = FrameworkServices::instance();
    const bool item = FrameworkSession::currentItem() > 0;
    ItemRecord *record = item ? FrameworkSession::currentRecord() : nullptr;
    FileEntry *entry = item ? nullptr : FrameworkSession::currentFile();
    if (!record && !entry)
        return;
    // The record's own top, width and height go by reference, as the
    // background service may fill a size of 0 with the screen's; the left
    // goes by value.
    BackGround &background = record ? record->BG : entry->BG;
    qint16 left = background.Left;
    const QString sound = record ? record->BS.FileName : entry->BS.FileName;
    services.ShowBackgroundFile(background.FileName, left, background.Top, background.Width, background.Height);
    services.PlayBackgroundSound(sound);
    services.PlayItemVideo();
    if (record && record->Probe > 0 && Session().ProbeTaskActive == -1)
        services.StartProbe(record->Probe);
}

} // namespace runner::items
