#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class VideoSurface;

namespace runner::items {

// The enhanced video player of the item windows ("Use Enhanced Video"): a
// second player configuration over Qt Multimedia with the members the
// windows use. Setting the file name opens the clip; ClipLoaded comes once
// its size is known, ClipFinished at its end. It reports a clip that cannot
// be played with ClipFailed, so that no window waits for one that never loads.
class AceMedia : public QWidget
{
    Q_OBJECT

public:
    explicit AceMedia(QWidget *parent = nullptr);
    ~AceMedia() override;

    void SetFileName(const QString &file);
    QString FileName() const { return m_fileName; }
    void PlayVideo();
    int GetClipWidth() const { return m_clipSize.width(); }
    int GetClipHeight() const { return m_clipSize.height(); }
    QMediaPlayer *player() const { return m_player; }

signals:
    void ClipLoaded();
    void ClipFinished();
    void ClipFailed();

private:
    void frameArrived(const QVideoFrame &frame);
    void sizeKnown(QSize clip);

    QMediaPlayer *m_player;
    QAudioOutput *m_audio = nullptr;
    VideoSurface *m_video;
    QString m_fileName;
    QSize m_clipSize;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace runner::items
