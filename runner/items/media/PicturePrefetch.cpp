#include "runner/items/media/PicturePrefetch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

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

QImage PicturePrefetch::Decode(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // The raster backing store paints these two without converting a pixel.
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

void PicturePrefetch::Prefetch(const QString &path)
{
    if (path.isEmpty() || (path == m_path && m_decoded.valid()))
        return;
    Clear();
    m_path = path;
    m_decoded = std::async(std::launch::async, [path] {
        // The stamp is read before the decoding: a file rewritten meanwhile
        // no longer matches it when the picture is taken.
        Decoded decoded;
        decoded.stamp = stampOf(path);
        if (decoded.stamp.size >= 0)
            decoded.picture = Decode(path);
        return decoded;
    });
}

QImage PicturePrefetch::Take(const QString &path)
{
    if (path != m_path || !m_decoded.valid())
        return {};
    const Decoded decoded = m_decoded.get();
    m_path.clear();
    if (decoded.picture.isNull() || !(decoded.stamp == stampOf(path)))
        return {};
    return decoded.picture;
}

void PicturePrefetch::Clear()
{
    if (m_decoded.valid())
        m_decoded.wait();
    m_decoded = {};
    m_path.clear();
}
