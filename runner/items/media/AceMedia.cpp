#include "runner/items/media/AceMedia.h"

#include "platform/AudioOutput.h"

#include "VideoSurface.h"
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace runner::items {

AceMedia::AceMedia(QWidget *parent) : QWidget(parent), m_player(new QMediaPlayer(this)), m_video(new VideoSurface(this))
{
    setObjectName(QStringLiteral("AceMedia1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_video);
    // The enhanced player fills its rectangle, as sized by the window.
    m_video->setKeepAspect(false);
    m_audio = platform::AudioOutput::attachTo(m_player);
    m_player->setVideoSink(m_video->videoSink());
    connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, &AceMedia::frameArrived);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if ((status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) && !m_loaded)
            sizeKnown(m_player->metaData().value(QMediaMetaData::Resolution).toSize());
        else if (status == QMediaPlayer::EndOfMedia && !m_failed)
            emit ClipFinished();
        else if (status == QMediaPlayer::InvalidMedia && !m_failed) {
            m_failed = true;
            emit ClipFailed();
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] {
        if (m_failed)
            return;
        m_failed = true;
        emit ClipFailed();
    });
    hide();
}

AceMedia::~AceMedia()
{
    m_player->disconnect(this);
    m_player->stop();
    m_player->setVideoSink(nullptr);
    delete m_player;
}

void AceMedia::SetFileName(const QString &file)
{
    m_fileName = file;
    m_loaded = false;
    m_failed = false;
    m_clipSize = {};
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

void AceMedia::PlayVideo()
{
    m_player->play();
}

void AceMedia::frameArrived(const QVideoFrame &frame)
{
    if (frame.isValid())
        sizeKnown(frame.size());
}

void AceMedia::sizeKnown(QSize clip)
{
    // The clip is loaded once its size is known: from the stream's
    // description when the player offers one, else from its first frame.
    if (m_loaded || m_failed || clip.isEmpty())
        return;
    m_loaded = true;
    m_clipSize = clip;
    emit ClipLoaded();
}

} // namespace runner::items
