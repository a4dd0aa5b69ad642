#include "runner/items/media/fSound.h"

#include "platform/Clock.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/media/SoundClip.h"

#include <QLabel>
#include <QTimer>

namespace runner::items {

fSound::fSound()
    : MediaItemWindow(QStringLiteral("fSound"), QStringLiteral("Sound"), 0x808080, true), m_player(new SoundClip(this))
{
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));
    auto *image2 = new QLabel(Picture1());
    image2->setObjectName(QStringLiteral("Image2"));
    image2->hide();
    createTimer1(100);
    connect(Timer1(), &QTimer::timeout, this, &fSound::tick);
}

void fSound::Load()
{
    const QString file = Session().SoundFile;
    const ItemRecord *record = atFileLevel() ? nullptr : FrameworkSession::currentRecord();
    m_duration = record ? record->Duration : 0;
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(!record || m_duration < 1);

    // A sound that is missing or cannot be decoded was not heard: the item
    // is skipped and nothing is stored. Only a missing file has a message;
    // the decoder's reason for any other goes to the log.
    const QString path = locate(file);
    if (FileExists(path) == 0) {
        skipMissing(file);
        return;
    }
    if (!m_player->load(path)) {
        if (!isUnloaded())
            EndItem(QString());
        return;
    }
    PlaceItemForm();
    ShowItem();
    TakeOnset();
    AfterOnset([this] {
        // The response time counts from the sound's own start.
        m_player->play();
        Session().ItemOnsetTime = platform::timeGetTime();
        if (m_duration >= 1)
            Timer1()->start();
    });
}

void fSound::tick()
{
    const qint32 elapsed = qint32(platform::timeGetTime() - Session().ItemOnsetTime);
    if (elapsed > m_duration)
        Bar1_ButtonDown(QStringLiteral("Continue"), QString());
}

void fSound::FormUnload()
{
    m_player->stop();
}

} // namespace runner::items
