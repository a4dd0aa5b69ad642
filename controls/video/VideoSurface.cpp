#include "VideoSurface.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

VideoSurface::VideoSurface(QWidget *parent) : QWidget(parent), m_sink(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoSurface::frameArrived);
}

VideoSurface::~VideoSurface()
{
    // Frames still on their way must not reach a half-destroyed widget.
    m_sink->disconnect(this);
}

void VideoSurface::frameArrived(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    m_image = frame.toImage();
    update();
}

void VideoSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    QRect target = rect();
    if (m_keepAspect) {
        const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        target = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    }
    painter.drawImage(target, m_image);
}
