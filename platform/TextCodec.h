#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The system's text files are Windows-1252 with CR LF line ends. Reading
// accepts LF or CR LF (and a final line without an end); writing always uses
// CR LF. Conversion goes through iconv.
class TextCodec
{
public:
    static QString decode(const QByteArray &bytes); // Windows-1252 -> Unicode
    static QByteArray encode(const QString &text);  // Unicode -> Windows-1252 ('?' for unmappable)
    // True when every character of the text has a byte of its own in
    // Windows-1252, so that encode and decode give the text back unchanged.
    static bool canEncode(QStringView text);

    // Lines of a text file, without their line ends. Returns false when the file cannot be read.
    static bool readLines(const QString &path, QStringList &lines);
    static bool readAll(const QString &path, QString &text);
    // Writes (replacing) or appends lines, each followed by CR LF, and flushes
    // before returning. A replacing write goes to a new file that takes the
    // old one's place only when complete. Returns false on any failure.
    static bool writeLines(const QString &path, const QStringList &lines);
    static bool appendLines(const QString &path, const QStringList &lines);
    // Text as given (line ends not touched), encoded; replace or append; flushed.
    static bool writeText(const QString &path, const QString &text);
    static bool appendText(const QString &path, const QString &text);
};

} // namespace platform
