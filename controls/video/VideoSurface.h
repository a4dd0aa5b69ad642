#pragma once

#include <QImage>
#include <QWidget>

#if defined(OVIDANE_LIBRARY)
#define VIDEOSURFACE_EXPORT Q_DECL_EXPORT
#else
#define VIDEOSURFACE_EXPORT Q_DECL_IMPORT
#endif

class QVideoFrame;
class QVideoSink;

// The player's picture, painted by the widget itself from each frame of its
// video sink: it needs no graphics context of its own, so a new player
// shows its first frame at once, and the frame reaches the screen with the
// window's own painting.
class VIDEOSURFACE_EXPORT VideoSurface : public QWidget
{
    Q_OBJECT

public:
    explicit VideoSurface(QWidget *parent = nullptr);
    ~VideoSurface() override;

    QVideoSink *videoSink() const { return m_sink; }
    // Keep the frame's aspect inside the widget (letterboxed), or fill it.
    void setKeepAspect(bool keep) { m_keepAspect = keep; }
    QImage currentImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void frameArrived(const QVideoFrame &frame);

    QVideoSink *m_sink;
    QImage m_image;
    bool m_keepAspect = true;
};
