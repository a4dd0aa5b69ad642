// The video control playing real clips through the real player on a private
// display and sound server.
#include "MediaTestEnvironment.h"
#include "Ovidane.h"

#include <QDialog>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

class TestOvidane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void playlistEntries_data();
    void playlistEntries();
    void twoEntryPlaylistFinishesOnce();
    void laterCallStartsNextEntry();
    void brokenFileRaisesVideoError();
    void unusablePlaylistRaisesVideoError_data();
    void unusablePlaylistRaisesVideoError();
    void emptyFileNameOnlyWarns();
    void displaySizeTable_data();
    void displaySizeTable();
    void playedSize_data();
    void playedSize();
    void placement_data();
    void placement();
    void propertiesAndAboutBox();
    void designModeNeverPlays();

private:
    QString clip(const QString &name) const { return m_dir.filePath(name); }
    QString writeList(const QString &name, const QByteArray &text) const;

    QTemporaryDir m_dir;
    QStringList m_messages;
    std::unique_ptr<QWidget> m_host;
};

void TestOvidane::initTestCase()
{
    QVERIFY(MediaTestEnvironment::makeClip(clip(u"a.webm"_s), QSize(320, 240), 10));
    QVERIFY(MediaTestEnvironment::makeClip(clip(u"b.ogv"_s), QSize(160, 120), 10));
    QFile broken(clip(u"broken.webm"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, '\x5a'));
    broken.close();
    Ovidane::setMessageHandler([this](const QString &text) { m_messages << text; });
}

void TestOvidane::init()
{
    m_messages.clear();
    m_host = std::make_unique<QWidget>();
    m_host->setGeometry(0, 0, 1024, 768);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void TestOvidane::cleanupTestCase()
{
    m_host.reset();
    Ovidane::setMessageHandler({});
}

QString TestOvidane::writeList(const QString &name, const QByteArray &text) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text);
    return file.fileName();
}

void TestOvidane::playlistEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    const QByteArray a = m_dir.filePath(u"a.webm"_s).toUtf8();
    const QByteArray b = m_dir.filePath(u"b.ogv"_s).toUtf8();
    QTest::newRow("upper-case TXT, blank lines, blank last line")
        << u"LIST.TXT"_s << QByteArray(a + "\r\n\r\n   \r\n" + b + "\r\n  \r\n")
        << QStringList{QString::fromUtf8(a), QString::fromUtf8(b)};
    QTest::newRow("leading blanks are kept")
        << u"blanks.txt"_s << QByteArray("  " + a + "\n") << QStringList{u"  "_s + QString::fromUtf8(a)};
    QTest::newRow("a video is one entry") << u"a.webm"_s << QByteArray() << QStringList{clip(u"a.webm"_s)};
}

void TestOvidane::playlistEntries()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    const QString path = text.isEmpty() ? clip(name) : writeList(name, text);
    Ovidane control(m_host.get());
    control.VideoFilePlay(path);
    QCOMPARE(control.entries(), expected);
    QCOMPARE(control.entryPosition(), 1);
}

void TestOvidane::twoEntryPlaylistFinishesOnce()
{
    const QString list = writeList(u"two.txt"_s, (clip(u"a.webm"_s) + u"\n\n"_s + clip(u"b.ogv"_s) + u"\n"_s).toUtf8());
    Ovidane control(m_host.get());
    QSignalSpy finished(&control, &Ovidane::VideoFinished);
    QSignalSpy failed(&control, &Ovidane::VideoError);
    control.VideoFilePlay(list);
    QTRY_VERIFY_WITH_TIMEOUT(control.isVisible(), 30000);
    QCOMPARE(control.clipSize(), QSize(320, 240));
    QTRY_COMPARE_WITH_TIMEOUT(control.entryPosition(), 2, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(control.clipSize(), QSize(160, 120), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QCOMPARE(finished.first().first().toInt(), 0);
    QTest::qWait(300);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!control.isVisible());
    QVERIFY(m_messages.isEmpty());
}

void TestOvidane::laterCallStartsNextEntry()
{
    const QString list = writeList(u"next.txt"_s, (clip(u"a.webm"_s) + u"\n"_s + clip(u"b.ogv"_s)).toUtf8());
    Ovidane control(m_host.get());
    QSignalSpy failed(&control, &Ovidane::VideoError);
    control.VideoFilePlay(list);
    control.VideoFilePlay(clip(u"a.webm"_s));
    QCOMPARE(control.entryPosition(), 2);
    QCOMPARE(control.player()->source().toLocalFile(), clip(u"b.ogv"_s));
    // Past the last entry the host hears of it.
    control.VideoFilePlay(clip(u"a.webm"_s));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(control.ErrorCode(), 9);
}

void TestOvidane::brokenFileRaisesVideoError()
{
    const QString broken = clip(u"broken.webm"_s);
    Ovidane control(m_host.get());
    QSignalSpy finished(&control, &Ovidane::VideoFinished);
    QSignalSpy failed(&control, &Ovidane::VideoError);
    // The error properties as the host reads them in its handler.
    QString expected;
    connect(&control, &Ovidane::VideoError, this, [&] {
        expected = u"An error has occurred in attempting to load or play the requested video file "_s + broken +
                   u". Check the video file name and also ensure that it is not corrupted. Error Code: "_s +
                   QString::number(control.ErrorCode()) + u". Description: "_s + control.ErrorDescription() +
                   u". Correction: "_s + control.ErrorCorrection();
        QVERIFY(control.ErrorCode() != 0);
        QVERIFY(!control.ErrorDescription().isEmpty());
    });
    control.VideoFilePlay(broken);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 60000);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first(), expected);
    QTest::qWait(300);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(finished.size(), 0);
}

void TestOvidane::unusablePlaylistRaisesVideoError_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << m_dir.filePath(u"absent.txt"_s) << 53;
    QTest::newRow("empty") << writeList(u"empty.txt"_s, "") << 9;
    QTest::newRow("only blank lines") << writeList(u"blank.txt"_s, "  \r\n\r\n") << 9;
}

void TestOvidane::unusablePlaylistRaisesVideoError()
{
    QFETCH(QString, list);
    QFETCH(int, code);
    Ovidane control(m_host.get());
    QSignalSpy failed(&control, &Ovidane::VideoError);
    control.VideoFilePlay(list);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(control.ErrorCode(), code);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().startsWith(
        u"An error has occurred in attempting to load or play the requested video file "_s + list + u"."_s));
}

void TestOvidane::emptyFileNameOnlyWarns()
{
    Ovidane control(m_host.get());
    QSignalSpy failed(&control, &Ovidane::VideoError);
    control.VideoFilePlay(QString(), 5, 7, 9);
    QCOMPARE(m_messages, QStringList{u"A video was requested but no filename was specified"_s});
    QCOMPARE(control.entryPosition(), 0);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!control.isVisible());
}

void TestOvidane::displaySizeTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("0 native") << 0 << QSize(320, 240);
    QTest::newRow("-1 full screen") << -1 << QSize(1024, 768);
    QTest::newRow("-2 one-half") << -2 << QSize(512, 384);
    QTest::newRow("-3 one-fourth") << -3 << QSize(256, 192);
    QTest::newRow("-4 one-sixteenth") << -4 << QSize(64, 48);
    QTest::newRow("1 double") << 1 << QSize(640, 480);
    QTest::newRow("2 half") << 2 << QSize(160, 120);
    QTest::newRow("5 as 0") << 5 << QSize(320, 240);
    QTest::newRow("9 as 0") << 9 << QSize(320, 240);
    QTest::newRow("-7 as 0") << -7 << QSize(320, 240);
    QTest::newRow("10 pixels wide") << 10 << QSize(10, 8);
    QTest::newRow("640 pixels wide") << 640 << QSize(640, 480);
}

void TestOvidane::displaySizeTable()
{
    QFETCH(int, code);
    QFETCH(QSize, expected);
    QCOMPARE(Ovidane::displaySize(qint16(code), QSize(320, 240), QSize(1024, 768)), expected);
}

void TestOvidane::playedSize_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("native, centred") << 0 << QSize(320, 240) << QPoint(352, 264);
    QTest::newRow("double") << 1 << QSize(640, 480) << QPoint(192, 144);
    QTest::newRow("200 wide") << 200 << QSize(200, 150) << QPoint(412, 309);
}

void TestOvidane::playedSize()
{
    QFETCH(int, code);
    QFETCH(QSize, expected);
    QFETCH(QPoint, place);
    Ovidane control(m_host.get());
    control.VideoFilePlay(clip(u"a.webm"_s), qint16(code));
    QTRY_VERIFY_WITH_TIMEOUT(control.isVisible(), 30000);
    QCOMPARE(control.size(), expected);
    QCOMPARE(control.pos(), place);
    QCOMPARE(control.findChild<QWidget *>(u"MediaPlayer1"_s)->geometry(), QRect(QPoint(0, 0), expected));
}

void TestOvidane::placement_data()
{
    QTest::addColumn<QSize>("host");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("centred in a larger host") << QSize(800, 600) << 0 << 0 << QPoint(240, 180);
    QTest::newRow("corner of a smaller host") << QSize(200, 100) << 0 << 0 << QPoint(0, 0);
    QTest::newRow("at the given pixels") << QSize(800, 600) << 30 << 40 << QPoint(40, 30);
    QTest::newRow("negative keeps the place") << QSize(800, 600) << -1 << -5 << QPoint(7, 9);
    QTest::newRow("one negative, one centred") << QSize(800, 600) << 0 << -1 << QPoint(7, 180);
}

void TestOvidane::placement()
{
    QFETCH(QSize, host);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(QPoint, expected);
    // The rule itself, then through a real host of that size.
    QCOMPARE(Ovidane::placeInHost(host, QSize(320, 240), qint16(top), qint16(left), QPoint(7, 9)), expected);
    QWidget window;
    window.resize(host);
    window.show();
    Ovidane control(&window);
    control.move(7, 9);
    control.VideoFilePlay(clip(u"a.webm"_s), 0, qint16(top), qint16(left));
    QTRY_VERIFY_WITH_TIMEOUT(control.isVisible(), 30000);
    QCOMPARE(control.pos(), expected);
}

void TestOvidane::propertiesAndAboutBox()
{
    Ovidane control(m_host.get());
    QCOMPARE(control.WriteProperties(), (QVariantMap{{u"Enabled"_s, true}, {u"VideoDelay"_s, 0}}));
    QSignalSpy changed(&control, &Ovidane::PropertyChanged);
    control.SetVideoDelay(250);
    control.SetEnabled(false);
    QCOMPARE(changed.size(), 2);
    Ovidane restored(m_host.get());
    restored.ReadProperties(control.WriteProperties());
    QCOMPARE(restored.VideoDelay(), qint16(250));
    QCOMPARE(restored.Enabled(), false);
    restored.ReadProperties({});
    QCOMPARE(restored.VideoDelay(), qint16(0));
    QCOMPARE(restored.Enabled(), true);

    QString version;
    QString caption;
    QTimer::singleShot(0, this, [&] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(about);
        caption = about->windowTitle();
        version = about->findChild<QLabel *>(u"lblVersion"_s)->text();
        QTest::mouseClick(about->findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
    });
    control.AboutBox();
    QCOMPARE(caption, u" About Ovidane"_s);
    QCOMPARE(version, u"Version 1.0.0"_s);
}

void TestOvidane::designModeNeverPlays()
{
    Ovidane control(m_host.get());
    control.setDesignMode(true);
    QVERIFY(control.isVisible());
    QCOMPARE(control.size(), QSize(612 / 15, 612 / 15));
    control.VideoFilePlay(clip(u"a.webm"_s), 0, 3, 4);
    QCOMPARE(control.entryPosition(), 0);
    QCOMPARE(control.player()->playbackState(), QMediaPlayer::StoppedState);
}

MEDIA_TEST_MAIN(TestOvidane)
#include "tst_ovidane.moc"
