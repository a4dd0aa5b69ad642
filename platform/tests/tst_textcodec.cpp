#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::TextCodec;
using namespace Qt::StringLiterals;

namespace {
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class tst_textcodec : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_file = m_dir->filePath(QStringLiteral("data.txt"));
    }

    void codec_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodesBack");
        QTest::newRow("ASCII") << "Subject, 12" << QByteArray("Subject, 12") << true;
        QTest::newRow("Latin-1 range") << "Grüße é ÿ"
                                       << QByteArray("Gr\xFC\xDF"
                                                     "e \xE9 \xFF")
                                       << true;
        QTest::newRow("1252 specials") << "€ “quoted” – …" << QByteArray("\x80 \x93quoted\x94 \x96 \x85") << true;
        QTest::newRow("bytes 1252 leaves undefined")
            << QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D") << true;
        QTest::newRow("unmappable") << "ā中" << QByteArray("??") << false;
        QTest::newRow("outside the BMP is one character") << "a😀b" << QByteArray("a?b") << false;
        QTest::newRow("Cyrillic, Greek") << "Жλ" << QByteArray("??") << false;
        // The next-line control and a zero-width space look like nothing at all.
        QTest::newRow("NEL and zero-width space")
            << QString::fromUtf16(u"S\u0085Z\u200B") << QByteArray("S?Z?") << false;
        QTest::newRow("NUL kept") << QString(QChar(u'\0')) + u'x' << QByteArray("\0x", 2) << true;
        QTest::newRow("empty") << "" << QByteArray() << true;
    }
    void codec()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodesBack);
        QCOMPARE(TextCodec::encode(text), bytes);
        QCOMPARE(TextCodec::canEncode(text), decodesBack);
        if (decodesBack)
            QCOMPARE(TextCodec::decode(bytes), text);
    }

    void longText()
    {
        // More than iconv's working buffer, with replacements across its edges.
        QString text;
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("é€中");
        const QByteArray bytes = TextCodec::encode(text);
        QCOMPARE(bytes, QByteArray("\xE9\x80?").repeated(5000));
        QCOMPARE(TextCodec::decode(QByteArray("\xE9\x80\x81").repeated(5000)),
                 QString::fromUtf16(u"é€\u0081").repeated(5000));
    }

    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\r\n") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\n\nb\r\n") << QStringList{u"a"_s, u""_s, u""_s, u"b"_s};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{u""_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("blanks kept") << QByteArray(" a \r\n") << QStringList{u" a "_s};
        QTest::newRow("Windows-1252") << QByteArray("\x93Hi\x94\r\n") << QStringList{u"“Hi”"_s};
    }
    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        writeBytes(m_file, bytes);
        QStringList read{QStringLiteral("left over")};
        QVERIFY(TextCodec::readLines(m_file, read));
        QCOMPARE(read, lines);
        QString all;
        QVERIFY(TextCodec::readAll(m_file, all));
        QCOMPARE(all, TextCodec::decode(bytes));
    }

    void writeAndAppend()
    {
        writeBytes(m_file, QByteArray(100, 'x'));
        QVERIFY(TextCodec::writeLines(m_file, {QStringLiteral("\"S1\",\"é\""), QString()}));
        QCOMPARE(contentsOf(m_file), QByteArray("\"S1\",\"\xE9\"\r\n\r\n"));
        QVERIFY(TextCodec::appendLines(m_file, {QStringLiteral("€")}));
        QVERIFY(TextCodec::appendText(m_file, QStringLiteral("no end")));
        QCOMPARE(contentsOf(m_file), QByteArray("\"S1\",\"\xE9\"\r\n\r\n\x80\r\nno end"));
        QVERIFY(TextCodec::writeText(m_file, QStringLiteral("a\nb")));
        QCOMPARE(contentsOf(m_file), QByteArray("a\nb"));

        const QString created = m_dir->filePath(QStringLiteral("new.txt"));
        QVERIFY(TextCodec::appendLines(created, {QStringLiteral("first")}));
        QCOMPARE(contentsOf(created), QByteArray("first\r\n"));
        // Only the file itself is left behind by the replacing writes.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList{u"data.txt"_s, u"new.txt"_s}));
    }

    void failuresReturnFalse()
    {
        const QString noFolder = m_dir->filePath(QStringLiteral("missing/x.txt"));
        QStringList lines;
        QVERIFY(!TextCodec::readLines(noFolder, lines));
        QString text;
        QVERIFY(!TextCodec::readAll(noFolder, text));
        QVERIFY(!TextCodec::writeLines(noFolder, {QStringLiteral("a")}));
        QVERIFY(!TextCodec::writeText(noFolder, QStringLiteral("a")));
        QVERIFY(!TextCodec::appendLines(noFolder, {QStringLiteral("a")}));
        QVERIFY(!TextCodec::appendText(noFolder, QStringLiteral("a")));
        QVERIFY(!TextCodec::writeLines(m_dir->path(), {QStringLiteral("a")})); // a folder
        // The write is accepted into the buffer; the device refuses it at the flush.
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"seek"_s));
            QVERIFY(!TextCodec::appendLines(QStringLiteral("/dev/full"), {QStringLiteral("a")}));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(tst_textcodec)
#include "tst_textcodec.moc"
