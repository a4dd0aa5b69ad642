#include "platform/TextCodec.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1252 leaves five bytes without a character; Windows still reads them
// as the C1 controls of the same number, and so do we, so that such bytes in
// a researcher's file come back unchanged when it is written again. glibc's
// table rejects them, hence the special cases below.
bool isUndefined1252(char32_t codePoint)
{
    return codePoint == 0x81 || codePoint == 0x8D || codePoint == 0x8F || codePoint == 0x90 || codePoint == 0x9D;
}

// Called with `in` at a sequence iconv refused; appends its replacement and
// steps past it.
using Replace = void (*)(const char *&in, size_t &inLeft, QByteArray &out);

bool convert(const char *to, const char *from, const QByteArray &input, Replace replace, QByteArray &output)
{
    output.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    output.reserve(input.size() + input.size() / 8);
    char *in = const_cast<char *>(input.constData()); // iconv's interface is not const-correct
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            const char *at = in;
            replace(at, inLeft, output);
            in = const_cast<char *>(at);
        }
    }
    iconv_close(cd);
    return true;
}

void replaceUndefinedByte(const char *&in, size_t &inLeft, QByteArray &out)
{
    const auto byte = static_cast<unsigned char>(*in);
    out.append(QString(QChar(char16_t(byte))).toUtf8());
    ++in;
    --inLeft;
}

void replaceUnmappable(const char *&in, size_t &inLeft, QByteArray &out)
{
    const auto lead = static_cast<unsigned char>(*in);
    size_t length = 1;
    char32_t codePoint = lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    }
    length = std::min(length, inLeft);
    for (size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    out.append(isUndefined1252(codePoint) ? static_cast<char>(codePoint) : '?');
    in += length;
    inLeft -= length;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    return FileAccess::replaceWith(path, bytes);
}

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 sizeBefore = file.size();
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    if (!written) {
        // A half-written line would be taken for data by every later reader.
        if (!file.isSequential())
            file.resize(sizeBefore);
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

QByteArray joinedLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return TextCodec::encode(text);
}

} // namespace

QString TextCodec::decode(const QByteArray &bytes)
{
    QByteArray utf8;
    if (!convert("UTF-8", "WINDOWS-1252", bytes, replaceUndefinedByte, utf8)) {
        qWarning("TextCodec: iconv cannot convert from WINDOWS-1252; reading as Latin-1");
        return QString::fromLatin1(bytes);
    }
    return QString::fromUtf8(utf8);
}

QByteArray TextCodec::encode(const QString &text)
{
    QByteArray bytes;
    if (!convert("WINDOWS-1252", "UTF-8", text.toUtf8(), replaceUnmappable, bytes)) {
        qWarning("TextCodec: iconv cannot convert to WINDOWS-1252; writing as Latin-1");
        return text.toLatin1();
    }
    return bytes;
}

bool TextCodec::canEncode(QStringView text)
{
    // The characters that the 256 bytes decode to are the ones that can be
    // stored; every one of them is a single UTF-16 unit.
    static const QString stored = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        return decode(bytes);
    }();
    static const std::array<bool, 0x10000> storable = [] {
        std::array<bool, 0x10000> table{};
        for (const QChar c : stored)
            table[c.unicode()] = true;
        return table;
    }();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return storable[c.unicode()]; });
}

bool TextCodec::readAll(const QString &path, QString &text)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = decode(bytes);
    return true;
}

bool TextCodec::readLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QString text;
    if (!readAll(path, text))
        return false;
    if (text.isEmpty())
        return true;
    lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return true;
}

bool TextCodec::writeLines(const QString &path, const QStringList &lines)
{
    return saveBytes(path, joinedLines(lines));
}

bool TextCodec::appendLines(const QString &path, const QStringList &lines)
{
    return appendBytes(path, joinedLines(lines));
}

bool TextCodec::writeText(const QString &path, const QString &text)
{
    return saveBytes(path, encode(text));
}

bool TextCodec::appendText(const QString &path, const QString &text)
{
    return appendBytes(path, encode(text));
}

} // namespace platform
