#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <future>

// The picture of the next image item, decoded on a worker thread while the
// current item is on the screen, so that the image window's load does not
// wait for the decoder. One picture at a time: a new request replaces the
// one before. A picture is handed out only while its file is the one that
// was decoded (same path, size and modification time); otherwise the window
// decodes the file itself, as without a prefetch.
class PicturePrefetch
{
public:
    static PicturePrefetch &instance();

    // Starts decoding `path` (an absolute file name) unless it is the one
    // decoding or decoded already.
    void Prefetch(const QString &path);
    // The decoded picture of `path`, waiting for a decoding still under way;
    // a null image when there is none for that file as it stands now. The
    // picture is handed out once.
    QImage Take(const QString &path);
    // Drops what is decoded or decoding (waits for the worker).
    void Clear();

    // The whole picture of a file, oriented as its metadata says, in the
    // format the screen paints without a conversion; a null image when the
    // file cannot be decoded.
    static QImage Decode(const QString &path);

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
        QImage picture;
    };
    static Stamp stampOf(const QString &path);

    QString m_path;
    std::future<Decoded> m_decoded;
};
