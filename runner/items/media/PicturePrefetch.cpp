#include "runner/items/media/PicturePrefetch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace runner::items {

PicturePrefetch &PicturePrefetch::instance()
{
    static PicturePrefetch prefetch;
    static const bool cleared = [] {
        // The worker needs the image decoders: it is done before the application goes.
        qAddPostRoutine([] { prefetch.Clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return prefetch;
}

PicturePrefetch::Stamp PicturePrefetch::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified()};
}

void PicturePrefetch::LimitAllocation()
{
    // Qt's own limit (128 MB) refuses pictures of about 33 megapixels and
    // more, which cameras take every day.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(AllocationLimitMb);
        return true;
    }();
    Q_UNUSED(limited);
}

PicturePrefetch::Picture PicturePrefetch::Decode(const QString &path, QSize bound)
{
    LimitAllocation();
    Picture result;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        result.size = turned ? stored.transposed() : stored;
        if (bound.isValid() && (result.size.width() > bound.width() || result.size.height() > bound.height())) {
            // The scaled size is that of the picture as stored; it is turned after.
            const QSize wanted = result.size.boundedTo(bound);
            reader.setScaledSize(turned ? wanted.transposed() : wanted);
        }
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        result.error = reader.errorString();
        return result;
    }
    if (!result.size.isValid())
        result.size = picture.size();
    // The raster backing store paints these two without converting a pixel.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    result.image = std::move(picture).convertToFormat(format);
    return result;
}

void PicturePrefetch::Prefetch(const QString &path, QSize bound)
{
    if (path.isEmpty() || (path == m_path && bound == m_bound && m_decoded.valid()))
        return;
    Clear();
    m_path = path;
    m_bound = bound;
    m_decoded = std::async(std::launch::async, [path, bound] {
        // The stamp is read before the decoding: a file rewritten meanwhile
        // no longer matches it when the picture is taken.
        Decoded decoded;
        decoded.stamp = stampOf(path);
        if (decoded.stamp.size >= 0)
            decoded.picture = Decode(path, bound);
        return decoded;
    });
}

PicturePrefetch::Picture PicturePrefetch::Take(const QString &path, QSize bound)
{
    if (path != m_path || bound != m_bound || !m_decoded.valid())
        return {};
    Decoded decoded = m_decoded.get();
    m_path.clear();
    if (decoded.picture.image.isNull() || !(decoded.stamp == stampOf(path)))
        return {};
    return std::move(decoded.picture);
}

void PicturePrefetch::Clear()
{
    if (m_decoded.valid())
        m_decoded.wait();
    m_decoded = {};
    m_path.clear();
    m_bound = {};
}

} // namespace runner::items
