#include "runner/items/media/fMovie.h"

#include "Ovidane.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/items/media/AceMedia.h"
#include "runner/items/media/ItemVideo.h"

namespace runner::items {

fMovie::fMovie() : MediaItemWindow(QStringLiteral("fMovie"), QStringLiteral("Movie"), 0x000000, true)
{
    connect(Ovidane1(), &Ovidane::VideoFinished, this, [this] { finish(); });
    connect(Ovidane1(), &Ovidane::VideoError, this, &fMovie::videoFailed);
    connect(enhancedPlayer(), &AceMedia::ClipFinished, this, [this] { finish(); });
    connect(enhancedPlayer(), &AceMedia::ClipFailed, this, &fMovie::videoFailed);
}

void fMovie::Load()
{
    // A movie file that is not there is skipped before anything plays (a
    // playlist is the video control's to read and report).
    if (const BackVideo *video = ItemVideo::currentVideo()) {
        const QString &file = video->FileName;
        if (!file.endsWith(QLatin1String("txt"), Qt::CaseInsensitive) && file != u"none" &&
            !platform::PathHelper::exists(file)) {
            SetActiveItemForm();
            skipMissing(file);
            return;
        }
    }
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    PlaceItemForm();
    ShowItem();
    TakeOnset();
}

void fMovie::videoFailed()
{
    if (isUnloaded())
        return;
    platform::MsgBox(QStringLiteral("Some video formats not supported by the Windows MediaPlayer can be played in "
                                    "Sorvanta by checking the 'Use Enhanced Video' option under Preferences.  Not "
                                    "for use with Windows 95 or NT."),
                     platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Video Format Error"));
    // A movie that could not be played was not seen: nothing is stored.
    if (!isUnloaded())
        EndItem(QString());
}

} // namespace runner::items
