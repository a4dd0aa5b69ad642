#include "runner/items/framework/ItemMedia.h"

#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/FrameworkSession.h"

void ItemMedia::StartItemMedia()
{
    FrameworkServices &services = FrameworkServices::instance();
    const bool item = FrameworkSession::currentItem() > 0;
    const ItemRecord *record = item ? FrameworkSession::currentRecord() : nullptr;
    const FileEntry *entry = item ? nullptr : FrameworkSession::currentFile();
    if (!record && !entry)
        return;
    BackGround background = record ? record->BG : entry->BG;
    const QString sound = record ? record->BS.FileName : entry->BS.FileName;
    services.ShowBackgroundFile(background.FileName, background.Left, background.Top,
                                background.Width, background.Height);
    services.PlayBackgroundSound(sound);
    services.PlayItemVideo();
    if (record && record->Probe > 0 && Session().ProbeTaskActive == -1)
        services.StartProbe(record->Probe);
}
