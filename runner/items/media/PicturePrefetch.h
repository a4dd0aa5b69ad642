#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <future>

namespace runner::items {

// The picture of the next image item, decoded on a worker thread while the
// current item is on the screen, so that the image window's load does not
// wait for the decoder. One picture at a time: a new request replaces the
// one before. A picture is handed out only while its file is the one that
// was decoded (same path, size and modification time) and it was decoded
// for the same bound; otherwise the window decodes the file itself, as
// without a prefetch.
class PicturePrefetch
{
public:
    // A decoded picture: `image` null when the file cannot be decoded;
    // `size` the picture's own size (oriented as its metadata says), which
    // `image` is smaller than when it was scaled while decoding.
    struct Picture
    {
        QImage image;
        QSize size;
        // The reader's reason when `image` is null.
        QString error;
    };

    static PicturePrefetch &instance();

    // Starts decoding `path` (an absolute file name) within `bound` (see
    // Decode) unless it is the one decoding or decoded already.
    void Prefetch(const QString &path, QSize bound = {});
    // The decoded picture of `path` within `bound`, waiting for a decoding
    // still under way; a null image when there is none for that file as it
    // stands now. The picture is handed out once.
    Picture Take(const QString &path, QSize bound = {});
    // Drops what is decoded or decoding (waits for the worker).
    void Clear();

    // The picture of a file, oriented as its metadata says, in the format
    // the screen paints without a conversion. With a valid `bound`, a
    // picture wider or higher than it is scaled while decoding so that no
    // side exceeds the bound's (the picture is drawn stretched: more pixels
    // than the screen has would never be seen); otherwise it is decoded at
    // its own size.
    static Picture Decode(const QString &path, QSize bound = {});

    // The memory the image reader may take for one picture: far above a
    // camera's (a 6000 by 6000 picture needs 137 MB), while a corrupt or
    // hostile header still cannot make it take all of it.
    static constexpr int AllocationLimitMb = 2048;
    // Sets that limit for every image reader of the process; called once at
    // start-up, before any worker reads a picture.
    static void LimitAllocation();

private:
    struct Stamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    struct Decoded
    {
        Stamp stamp;
        Picture picture;
    };
    static Stamp stampOf(const QString &path);

    QString m_path;
    QSize m_bound;
    std::future<Decoded> m_decoded;
};

} // namespace runner::items
