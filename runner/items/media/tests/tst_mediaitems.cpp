// The movie, image and sound windows run as a session runs them: documents
// in a throw-away experiment folder, the real session window and sequencers,
// real pictures, sounds and clips played on a private display and sound
// server, message boxes answered by script.
#include "MediaTestEnvironment.h"
#include "support/SessionRig.h"

#include "Ovidane.h"
#include "platform/TextCodec.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/media/AceMedia.h"
#include "runner/items/media/MediaWindows.h"
#include "runner/items/media/SoundClip.h"
#include "runner/items/media/fImage.h"
#include "runner/items/media/fMovie.h"
#include "runner/items/media/fSound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

const QString NotFound = u"' was requested but not found.  This item will be skipped."_s;

// A rig with the media windows registered and a 1024 by 768 screen at 15
// twips per pixel, so that every size below is exact.
struct MediaRig : SessionRig
{
    MediaRig()
    {
        MediaWindows::Register(factory);
        Twips::setPerPixel(15, 15);
        Session().ScreenWidth = 1024 * 15;
        Session().ScreenHeight = 768 * 15;
    }
    ~MediaRig() { Twips::setPerPixel(0, 0); }

    // One questionnaire "media.que" of these items in an experiment of its
    // own, started for subject S1.
    bool run(const QList<QVariantMap> &items, const QList<QVariantMap> &files = {})
    {
        createQuestionnaire(u"media.que"_s, items);
        QList<QVariantMap> entries = files;
        entries.prepend(entry(u"1"_s, 0, u"media.que"_s));
        for (int i = 0; i < entries.size(); ++i)
            entries[i][u"Position"_s] = i + 1;
        createExperiment(u"media.exp"_s, entries);
        Session().ScreenWidth = 1024 * 15;
        Session().ScreenHeight = 768 * 15;
        return start(u"media.exp"_s, u"S1"_s, u"1"_s);
    }
    QString file(const QString &name) const { return QDir(experimentFolder()).filePath(name); }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    // The boxes the items showed (the session's closing message left out).
    QStringList prompts() const
    {
        QStringList shown = dialogs.prompts();
        shown.removeIf([](const QString &p) { return p.startsWith(u"Thank you for taking part"_s); });
        return shown;
    }
    template <typename W> W *waitFor(int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (auto *w = qobject_cast<W *>(window()))
                return w;
            QTest::qWait(10);
        }
        return nullptr;
    }
};

QVariantMap media(double number, const QString &type, const QString &variable, const QString &file,
                  const QString &parameters = {})
{
    QVariantMap more{{u"FileName"_s, file}};
    if (!parameters.isEmpty())
        more.insert(u"Parameters"_s, parameters);
    return SessionRig::item(number, type, variable, more);
}

bool writePicture(const QString &path, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    return picture.save(path);
}

// A tone of `milliseconds` at 440 Hz encoded by GStreamer in the format of
// the file's extension (mp3, ogg, flac).
bool writeTone(const QString &path, int milliseconds)
{
    const QString extension = QFileInfo(path).suffix();
    QStringList encoder;
    if (extension == u"mp3")
        encoder = {u"lamemp3enc"_s};
    else if (extension == u"ogg")
        encoder = {u"vorbisenc"_s, u"!"_s, u"oggmux"_s};
    else if (extension == u"flac")
        encoder = {u"flacenc"_s};
    else
        return false;
    QStringList args = {u"-q"_s,
                        u"audiotestsrc"_s,
                        u"wave=sine"_s,
                        u"freq=440"_s,
                        u"samplesperbuffer=441"_s,
                        u"num-buffers=%1"_s.arg(milliseconds / 10),
                        u"!"_s,
                        u"audio/x-raw,rate=44100,channels=1"_s,
                        u"!"_s,
                        u"audioconvert"_s,
                        u"!"_s};
    args << encoder << u"!"_s << u"filesink"_s << (u"location="_s + path);
    return QProcess::execute(u"gst-launch-1.0"_s, args) == 0 && QFileInfo(path).size() > 0;
}

// What the null sink played, recorded from its monitor by the sound
// server's own recorder as 16-bit mono at 44.1 kHz.
class SinkRecorder
{
public:
    ~SinkRecorder()
    {
        if (m_recorder.state() != QProcess::NotRunning) {
            m_recorder.kill();
            m_recorder.waitForFinished(3000);
        }
    }
    // Returns once the recorder delivers samples.
    bool start()
    {
        m_recorder.start(u"parec"_s, {u"--device=testsink.monitor"_s, u"--format=s16le"_s, u"--rate=44100"_s,
                                      u"--channels=1"_s, u"--latency-msec=20"_s, u"--raw"_s});
        if (!m_recorder.waitForStarted(5000))
            return false;
        QElapsedTimer wait;
        wait.start();
        while (m_pcm.isEmpty() && wait.elapsed() < 5000) {
            m_recorder.waitForReadyRead(100);
            m_pcm += m_recorder.readAllStandardOutput();
        }
        return !m_pcm.isEmpty();
    }
    // Milliseconds of the recording (in steps of 10 ms) that hold a clear
    // tone of about 440 Hz.
    int toneMs()
    {
        m_pcm += m_recorder.readAllStandardOutput();
        m_recorder.terminate();
        m_recorder.waitForFinished(3000);
        m_pcm += m_recorder.readAllStandardOutput();
        const QByteArray &pcm = m_pcm;
        const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
        const qsizetype count = pcm.size() / 2;
        constexpr int step = 441;
        int heard = 0;
        for (qsizetype at = 0; at + 4 * step <= count; at += step) {
            // A window of 40 ms: its level and its rising zero crossings.
            double energy = 0;
            int crossings = 0;
            for (qsizetype i = at; i < at + 4 * step; ++i) {
                energy += double(samples[i]) * samples[i];
                if (i > at && samples[i - 1] < 0 && samples[i] >= 0)
                    ++crossings;
            }
            const double rms = std::sqrt(energy / (4 * step));
            if (rms > 1000 && crossings >= 16 && crossings <= 19)
                heard += 10;
        }
        return heard;
    }

private:
    QProcess m_recorder;
    QByteArray m_pcm;
};

// A camera-sized picture (6000 by 6000 pixels, over the image reader's own
// allocation limit) in four quadrants: red, blue above; green, yellow below.
const QColor Quadrants[4] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0)};

bool writeLargePicture(const QString &path)
{
    constexpr int side = 6000;
    QImage picture(side, side, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int i = 0; i < 4; ++i)
        painter.fillRect((i % 2) * side / 2, (i / 2) * side / 2, side / 2, side / 2, Quadrants[i]);
    painter.end();
    return picture.save(path, "JPEG", 80);
}

// The colour of the screen at a point, as the X server shows it.
QColor screenColour(QPoint at)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixelColor(at);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 && qAbs(a.blue() - b.blue()) <= 24;
}

} // namespace

class TestMediaItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void imagePlacement_data();
    void imagePlacement();
    void imageFormats_data();
    void imageFormats();
    void imageTimeLimit();
    void unusablePicturesAreSkipped();
    void nextPictureDecodedAhead_data();
    void nextPictureDecodedAhead();
    void largePicture_data();
    void largePicture();

    void soundTimeLimit();
    void soundContinuesOnSpace();
    void missingSoundIsSkipped();
    void soundFileOfTheExperiment();
    void soundFormats_data();
    void soundFormats();

    void movieEndsWithItsPlaylist();
    void brokenMovieIsSkipped();
    void enhancedSizing_data();
    void enhancedSizing();
    void backgroundVideoOnAnyWindow();

    void wholeSession();

private:
    QTemporaryDir m_media;
    QString clip(const QString &name) const { return m_media.filePath(name); }
};

void TestMediaItems::initTestCase()
{
    QVERIFY(MediaTestEnvironment::makeClip(clip(u"clip.webm"_s), QSize(320, 240), 12));
    QVERIFY(MediaTestEnvironment::makeClip(clip(u"small.ogv"_s), QSize(160, 120), 8));
    QVERIFY(MediaTestEnvironment::writeWav(clip(u"tone.wav"_s), 2000));
    QVERIFY(writePicture(clip(u"pic.png"_s), QSize(100, 80)));
    QVERIFY(writeLargePicture(clip(u"large.jpg"_s)));
    for (const QString &name : {u"tone.mp3"_s, u"tone.ogg"_s, u"tone.flac"_s})
        QVERIFY2(writeTone(clip(name), 1500), qPrintable(name));
}

void TestMediaItems::imagePlacement_data()
{
    // The item area at its design size (640 by 480 pixels) on a 1024 by 768
    // screen; a 100 by 80 picture.
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("stretched");
    QTest::newRow("l1 t1: the corner") << u"(l1,t1)"_s << QRect(0, 0, 100, 80) << false;
    QTest::newRow("l1 t2: at those pixels") << u"(l1,t2)"_s << QRect(1, 2, 100, 80) << false;
    QTest::newRow("l100 alone: centred for the screen") << u"(l100)"_s << QRect(289, 215, 100, 80) << false;
    QTest::newRow("no codes: centred") << QString() << QRect(289, 215, 100, 80) << false;
    QTest::newRow("l100 w200: stretched to the corner") << u"(l100,w200)"_s << QRect(0, 0, 200, 80) << true;
    QTest::newRow("h100 alone keeps its width") << u"(h100)"_s << QRect(0, 0, 100, 100) << true;
    QTest::newRow("l30 t40") << u"(l30,t40)"_s << QRect(30, 40, 100, 80) << false;
    QTest::newRow("l30 t40 w50 h60") << u"(l30,t40,w50,h60)"_s << QRect(30, 40, 50, 60) << true;
}

void TestMediaItems::imagePlacement()
{
    QFETCH(QString, codes);
    QFETCH(QRect, expected);
    QFETCH(bool, stretched);
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"pic.png"_s), rig.file(u"pic.png"_s)));
    QVERIFY(rig.run({media(1, u"Image File"_s, u"pic"_s, u"pic.png"_s, codes)}));
    auto *window = rig.waitFor<fImage>();
    QVERIFY(window);
    QCOMPARE(window->Image2()->geometry(), expected);
    QCOMPARE(window->Image2()->hasScaledContents(), stretched);
    QCOMPARE(window->Image2()->pixmap().size(), QSize(100, 80));
}

void TestMediaItems::imageFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("bmp") << u"pic.bmp"_s << QSize(30, 20);
    QTest::newRow("jpeg") << u"pic.jpg"_s << QSize(30, 20);
    QTest::newRow("png") << u"pic.png"_s << QSize(30, 20);
    QTest::newRow("gif") << u"dot.gif"_s << QSize(1, 1);
}

void TestMediaItems::imageFormats()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    MediaRig rig;
    if (name.endsWith(u".gif"_s))
        QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/") + name, rig.file(name)));
    else
        QVERIFY(writePicture(rig.file(name), size));
    QVERIFY(rig.run({media(1, u"Image File"_s, u"pic"_s, name, u"(l1,t1)"_s)}));
    auto *window = rig.waitFor<fImage>();
    QVERIFY(window);
    QCOMPARE(window->Image2()->pixmap().size(), size);
}

void TestMediaItems::imageTimeLimit()
{
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"pic.png"_s), rig.file(u"pic.png"_s)));
    QVERIFY(rig.run({media(1, u"Image File"_s, u"timed"_s, u"pic.png"_s, u"(d0.5)"_s),
                     media(2, u"Image File"_s, u"open"_s, u"pic.png"_s)}));
    auto *timed = rig.waitFor<fImage>();
    QVERIFY(timed);
    QPointer<fImage> first = timed;
    QVERIFY(!timed->Bar1()->findChild<QToolButton *>(u"Continue"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!first, 5000);
    auto *open = rig.waitFor<fImage>();
    QVERIFY(open);
    // Without a limit: the Continue button, and Space only from 200 ms on.
    QVERIFY(open->Bar1()->ButtonState(u"Continue"_s) == 0);
    QTest::keyClick(open, Qt::Key_Space);
    QVERIFY(rig.sessionRunning());
    QTest::qWait(250);
    QTest::keyClick(open, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(rig.sessionRunning());
    QTest::keyClick(open, Qt::Key_Space);
    QTRY_VERIFY(!rig.sessionRunning());
    const SnapshotDataOutput &data = *rig.output;
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"ok"_s));
    QVERIFY2(data.ResponseTimes(1, 1, 1) >= 500 && data.ResponseTimes(1, 1, 1) < 1000,
             QByteArray::number(data.ResponseTimes(1, 1, 1)));
    QCOMPARE(data.Responses(1, 2, 1), QVariant(u"ok"_s));
    QVERIFY(data.ResponseTimes(1, 2, 1) >= 250);
}

void TestMediaItems::unusablePicturesAreSkipped()
{
    MediaRig rig;
    QVERIFY(rig.write(u"notapicture.jpg"_s, "this is not a picture"));
    QVERIFY(QFile::copy(clip(u"pic.png"_s), rig.file(u"pic.png"_s)));
    // A document names its files with backslashes; a message shows them as
    // this platform writes them.
    QVERIFY(rig.run({media(1, u"Image File"_s, u"missing"_s, u"pics\\absent.png"_s),
                     media(2, u"Image File"_s, u"broken"_s, u"notapicture.jpg"_s),
                     media(3, u"Image File"_s, u"shown"_s, u"pic.png"_s, u"(d0.3)"_s)}));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 10000);
    // Only the missing file is "not found"; the other is the error it is.
    QCOMPARE(rig.prompts(), (QStringList{u"The file 'pics/absent.png"_s + NotFound, u"481Invalid picture"_s}));
    const SnapshotDataOutput &data = *rig.output;
    QVERIFY(!data.Responses(1, 1, 1).isValid());
    QCOMPARE(data.ResponseTimes(1, 1, 1), 0);
    QVERIFY(!data.Responses(1, 2, 1).isValid());
    QCOMPARE(data.Responses(1, 3, 1), QVariant(u"ok"_s));
}

void TestMediaItems::nextPictureDecodedAhead_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << QString();
    QTest::newRow("rewritten") << u"rewrite"_s;
    QTest::newRow("removed") << u"remove"_s;
}

// The next picture is decoded while the one before is up; the window takes
// it only while the file is the one decoded.
void TestMediaItems::nextPictureDecodedAhead()
{
    QFETCH(QString, change);
    MediaRig rig;
    QVERIFY(writePicture(rig.file(u"first.png"_s), QSize(30, 20)));
    QVERIFY(writePicture(rig.file(u"second.png"_s), QSize(40, 30)));
    QVERIFY(rig.run({media(1, u"Image File"_s, u"first"_s, u"first.png"_s),
                     media(2, u"Image File"_s, u"second"_s, u"second.png"_s, u"(d0.3)"_s)}));
    QPointer<fImage> first = rig.waitFor<fImage>();
    QVERIFY(first);
    QVERIFY(!first->prefetched());
    QTRY_VERIFY(!first->onsetPending());
    QTest::qWait(250); // the decoding on the side is over, Space is taken
    if (change == u"rewrite")
        QVERIFY(writePicture(rig.file(u"second.png"_s), QSize(50, 45)));
    else if (change == u"remove")
        QVERIFY(QFile::remove(rig.file(u"second.png"_s)));
    QTest::keyClick(first, Qt::Key_Space);
    QTRY_VERIFY(!first);
    if (change == u"remove") {
        QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 10000);
        QCOMPARE(rig.prompts(), QStringList{u"The file 'second.png"_s + NotFound});
        QVERIFY(!rig.output->Responses(1, 2, 1).isValid());
        return;
    }
    auto *second = rig.waitFor<fImage>();
    QVERIFY(second);
    QCOMPARE(second->prefetched(), change.isEmpty());
    QCOMPARE(second->Image2()->pixmap().size(), change.isEmpty() ? QSize(40, 30) : QSize(50, 45));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 10000);
    QCOMPARE(rig.output->Responses(1, 2, 1), QVariant(u"ok"_s));
}

void TestMediaItems::largePicture_data()
{
    // The screen (1024 by 768) at each quadrant's middle as the picture is
    // drawn there, and whether the picture is the second item's, decoded
    // while the first is up.
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<bool>("second");
    // At its own size, centred: the middle of the picture is the screen's.
    const QList<QPoint> centred = {{492, 364}, {532, 364}, {492, 404}, {532, 404}};
    // Stretched to 320 by 240 at the corner: 512 by 384 on the screen.
    const QList<QPoint> stretched = {{128, 96}, {384, 96}, {128, 288}, {384, 288}};
    QTest::newRow("own size") << QString() << centred << false;
    QTest::newRow("stretched") << u"(l1,t1,w320,h240)"_s << stretched << false;
    QTest::newRow("own size, decoded ahead") << QString() << centred << true;
    QTest::newRow("stretched, decoded ahead") << u"(l1,t1,w320,h240)"_s << stretched << true;
}

// A picture over Qt's default allocation limit is shown, in its own
// colours where the placement puts them, whether the window or the
// decoding ahead reads it.
void TestMediaItems::largePicture()
{
    QFETCH(QString, codes);
    QFETCH(QList<QPoint>, points);
    QFETCH(bool, second);
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"large.jpg"_s), rig.file(u"large.jpg"_s)));
    QVERIFY(QFile::copy(clip(u"pic.png"_s), rig.file(u"pic.png"_s)));
    QList<QVariantMap> items;
    if (second)
        items << media(1, u"Image File"_s, u"first"_s, u"pic.png"_s);
    items << media(items.size() + 1, u"Image File"_s, u"large"_s, u"large.jpg"_s, codes);
    // The session window is maximised: the item windows fill the screen.
    Session().Geometry.WindowState = 2;
    QVERIFY(rig.run(items));
    if (second) {
        QPointer<fImage> first = rig.waitFor<fImage>();
        QVERIFY(first);
        QTRY_VERIFY(!first->onsetPending());
        QTest::qWait(250);
        QTest::keyClick(first, Qt::Key_Space);
        QTRY_VERIFY(!first);
    }
    auto *window = rig.waitFor<fImage>();
    QVERIFY2(window, qPrintable(rig.prompts().join(u'|')));
    QCOMPARE(window->prefetched(), second);
    QTRY_VERIFY(!window->onsetPending());
    for (int i = 0; i < 4; ++i)
        QTRY_VERIFY2(near(screenColour(points[i]), Quadrants[i]), qPrintable(u"quadrant %1 at %2,%3 is %4"_s.arg(i)
                                                                                 .arg(points[i].x())
                                                                                 .arg(points[i].y())
                                                                                 .arg(screenColour(points[i]).name())));
    QVERIFY(rig.prompts().isEmpty());
    QTest::qWait(250);
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!rig.sessionRunning());
    QCOMPARE(rig.output->Responses(1, items.size(), 1), QVariant(u"ok"_s));
}

void TestMediaItems::soundTimeLimit()
{
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"tone.wav"_s), rig.file(u"tone.wav"_s)));
    QVERIFY(rig.run({media(1, u"Sound File"_s, u"tone"_s, u"tone.wav"_s, u"(d0.6)"_s)}));
    auto *window = rig.waitFor<fSound>();
    QVERIFY(window);
    QVERIFY(!window->Bar1()->findChild<QToolButton *>(u"Continue"_s));
    QTRY_VERIFY(window->MediaPlayer1()->isPlaying());
    // The limit ends the item while the two-second sound still plays.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 5000);
    const SnapshotDataOutput &data = *rig.output;
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"ok"_s));
    QVERIFY2(data.ResponseTimes(1, 1, 1) >= 600 && data.ResponseTimes(1, 1, 1) < 1100,
             QByteArray::number(data.ResponseTimes(1, 1, 1)));
}

void TestMediaItems::soundContinuesOnSpace()
{
    MediaRig rig;
    QVERIFY(MediaTestEnvironment::writeWav(rig.file(u"short.wav"_s), 100));
    QVERIFY(rig.run({media(1, u"Sound File"_s, u"tone"_s, u"short.wav"_s)}));
    auto *window = rig.waitFor<fSound>();
    QVERIFY(window);
    QVERIFY(window->Bar1()->ButtonState(u"Continue"_s) == 0);
    // A sound shorter than the wait leaves the window up until Continue.
    QTRY_VERIFY(!window->onsetPending());
    QTest::qWait(400);
    QVERIFY(rig.sessionRunning());
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!rig.sessionRunning());
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"ok"_s));
    QVERIFY(rig.output->ResponseTimes(1, 1, 1) >= 400);
}

void TestMediaItems::missingSoundIsSkipped()
{
    MediaRig rig;
    QVERIFY(rig.write(u"bad.wav"_s, "RIFF....WAVEjunk"));
    QVERIFY(rig.run({media(1, u"Sound File"_s, u"gone"_s, u"sounds\\gone.wav"_s),
                     media(2, u"Sound File"_s, u"bad"_s, u"bad.wav"_s)}));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 30000);
    // A sound that is there but cannot be decoded has no message.
    QCOMPARE(rig.prompts(), QStringList{u"The file 'sounds/gone.wav"_s + NotFound});
    QVERIFY(!rig.output->Responses(1, 1, 1).isValid());
    QVERIFY(!rig.output->Responses(1, 2, 1).isValid());
}

void TestMediaItems::soundFileOfTheExperiment()
{
    // An experiment-level sound waits for Continue whatever its entry's
    // duration, and stores nothing.
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"tone.wav"_s), rig.file(u"tone.wav"_s)));
    QVariantMap sound = SessionRig::entry(u"1"_s, 0, u"tone.wav"_s);
    sound.insert(u"Parameters"_s, u"(d0.2)"_s);
    QVERIFY(rig.run({media(1, u"Image File"_s, u"gone"_s, u"gone.png"_s)}, {sound}));
    auto *window = rig.waitFor<fSound>();
    QVERIFY(window);
    QCOMPARE(Session().CurrentItem <= 0, true);
    QVERIFY(window->Bar1()->ButtonState(u"Continue"_s) == 0);
    QTest::qWait(600);
    QVERIFY(rig.sessionRunning());
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!rig.sessionRunning());
    QVERIFY(!rig.output->Responses(1, 1, 1).isValid());
}

void TestMediaItems::soundFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("experimentLevel");
    for (const char *name : {"tone.wav", "tone.mp3", "tone.ogg", "tone.flac"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("tone.mp3 of the experiment") << u"tone.mp3"_s << true;
}

// Each format is heard: what the null sink played holds the tone.
void TestMediaItems::soundFormats()
{
    QFETCH(QString, name);
    QFETCH(bool, experimentLevel);
    MediaRig rig;
    QVERIFY(QFile::copy(clip(name), rig.file(name)));
    SinkRecorder recorder;
    QVERIFY(recorder.start());
    if (experimentLevel)
        QVERIFY(rig.run({media(1, u"Image File"_s, u"gone"_s, u"gone.png"_s)}, {SessionRig::entry(u"1"_s, 0, name)}));
    else
        QVERIFY(rig.run({media(1, u"Sound File"_s, u"tone"_s, name)}));
    auto *window = rig.waitFor<fSound>();
    QVERIFY2(window, qPrintable(rig.prompts().join(u'|')));
    QTRY_VERIFY(!window->onsetPending());
    QTest::qWait(1800);
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!rig.sessionRunning());
    const int heard = recorder.toneMs();
    QVERIFY2(heard >= 1000, qPrintable(u"%1 ms of the tone heard"_s.arg(heard)));
    if (experimentLevel) {
        QCOMPARE(rig.prompts(), QStringList{u"The file 'gone.png"_s + NotFound});
    } else {
        QVERIFY2(rig.prompts().isEmpty(), qPrintable(rig.prompts().join(u'|')));
        QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"ok"_s));
    }
}

void TestMediaItems::movieEndsWithItsPlaylist()
{
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"clip.webm"_s), rig.file(u"clip.webm"_s)));
    QVERIFY(QFile::copy(clip(u"small.ogv"_s), rig.file(u"small.ogv"_s)));
    QVERIFY(rig.write(u"films.txt"_s, "clip.webm\r\n\r\nsmall.ogv\r\n"));
    // The item's duration is not a limit for a movie.
    QVERIFY(rig.run({media(1, u"Movie"_s, u"films"_s, u"films.txt"_s, u"(d0.1)"_s)}));
    auto *window = rig.waitFor<fMovie>();
    QVERIFY(window);
    QSignalSpy finished(window->Ovidane1(), &Ovidane::VideoFinished);
    QTRY_VERIFY_WITH_TIMEOUT(window->Ovidane1()->isVisible(), 10000);
    QCOMPARE(window->Ovidane1()->clipSize(), QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 20000);
    QCOMPARE(finished.size(), 1);
    QVERIFY2(rig.prompts().isEmpty(), qPrintable(rig.prompts().join(u'|')));
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"ok"_s));
    // Twelve and eight frames at 25 per second.
    QVERIFY2(rig.output->ResponseTimes(1, 1, 1) >= 600, QByteArray::number(rig.output->ResponseTimes(1, 1, 1)));
}

void TestMediaItems::brokenMovieIsSkipped()
{
    MediaRig rig;
    QVERIFY(rig.write(u"broken.avi"_s, QByteArray(2048, '\x11')));
    QVERIFY(rig.write(u"empty.txt"_s, "\r\n  \r\n"));
    QVERIFY(rig.run({media(1, u"Movie"_s, u"broken"_s, u"broken.avi"_s), media(2, u"Movie"_s, u"gone"_s, u"gone.avi"_s),
                     media(3, u"Movie"_s, u"films"_s, u"empty.txt"_s)}));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 20000);
    const QStringList prompts = rig.prompts();
    QVERIFY2(prompts.size() == 5, qPrintable(prompts.join(u'|')));
    QVERIFY(prompts[0].startsWith(
        u"An error has occurred in attempting to load or play the requested video file broken.avi."_s));
    QVERIFY(prompts[1].startsWith(u"Some video formats not supported"_s));
    QCOMPARE(rig.dialogs.shown()[1].title, u"Video Format Error"_s);
    QCOMPARE(prompts[2], u"The file 'gone.avi"_s + NotFound);
    QVERIFY(prompts[3].startsWith(
        u"An error has occurred in attempting to load or play the requested video file empty.txt."_s));
    QVERIFY(prompts[4].startsWith(u"Some video formats not supported"_s));
    for (int item = 1; item <= 3; ++item)
        QVERIFY(!rig.output->Responses(1, item, 1).isValid());
}

void TestMediaItems::enhancedSizing_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("640 over a 320 by 240 clip") << u"(w640)"_s << QRect(192, 144, 640, 480);
    QTest::newRow("5 is the clip's size") << u"(w5)"_s << QRect(352, 264, 320, 240);
    QTest::newRow("-2 is 0.7 of the screen, centred") << u"(w-2)"_s << QRect(153, 115, 717, 538);
    QTest::newRow("-1 fills the screen") << u"(w-1)"_s << QRect(0, 0, 1024, 768);
    QTest::newRow("1 doubles, at the given pixels") << u"(w1,l10,t20)"_s << QRect(10, 20, 640, 480);
    QTest::newRow("a negative left stays at the edge") << u"(w2,l-5)"_s << QRect(0, 324, 160, 120);
    QTest::newRow("larger than the screen goes to the corner") << u"(w2000)"_s << QRect(0, 0, 2000, 1500);
}

void TestMediaItems::enhancedSizing()
{
    QFETCH(QString, codes);
    QFETCH(QRect, expected);
    MediaRig rig;
    Session().Settings.UseEnhancedVideo = true;
    QVERIFY(QFile::copy(clip(u"clip.webm"_s), rig.file(u"clip.webm"_s)));
    QVERIFY(rig.run({media(1, u"Movie"_s, u"clip"_s, u"clip.webm"_s, codes)}));
    auto *window = rig.waitFor<fMovie>();
    QVERIFY(window);
    Session().Settings.UseEnhancedVideo = true; // the session reloaded the settings
    AceMedia *player = window->enhancedPlayer();
    QTRY_COMPARE_WITH_TIMEOUT(player->GetClipWidth(), 320, 10000);
    QTRY_COMPARE(player->geometry(), expected);
    QVERIFY(player->isVisible());
    QVERIFY(!window->Ovidane1()->isVisible());
    // Its clip's end ends the movie item.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 10000);
    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"ok"_s));
}

void TestMediaItems::backgroundVideoOnAnyWindow()
{
    MediaRig rig;
    QVERIFY(QFile::copy(clip(u"clip.webm"_s), rig.file(u"clip.webm"_s)));
    QVERIFY(QFile::copy(clip(u"pic.png"_s), rig.file(u"pic.png"_s)));
    QVERIFY(rig.run({SessionRig::item(1, u"Scale Response"_s, u"mood"_s,
                                      {{u"Parameters"_s, u"(p3)"_s}, {u"BackVideo"_s, u"clip.webm (w1,t5,l6)"_s}}),
                     SessionRig::item(2, u"Image File"_s, u"pic"_s,
                                      {{u"FileName"_s, u"pic.png"_s}, {u"BackVideo"_s, u"none"_s}})}));
    QTRY_VERIFY(rig.window());
    QWidget *scale = rig.window();
    QCOMPARE(scale->objectName(), u"fScale"_s);
    auto *control = scale->findChild<Ovidane *>(u"Ovidane1"_s);
    QVERIFY(control);
    QTRY_VERIFY_WITH_TIMEOUT(control->isVisible(), 10000);
    QCOMPARE(control->geometry(), QRect(6, 5, 640, 480));
    QTest::qWait(300); // past the scale's key lock
    QTest::keyClick(scale, Qt::Key_2);
    auto *image = rig.waitFor<fImage>();
    QVERIFY(image);
    QTest::qWait(300);
    QCOMPARE(image->Ovidane1()->entryPosition(), 0);
}

void TestMediaItems::wholeSession()
{
    MediaRig rig;
    for (const QString &name : {u"clip.webm"_s, u"pic.png"_s, u"tone.wav"_s})
        QVERIFY(QFile::copy(clip(name), rig.file(name)));
    QVERIFY(QFile::copy(clip(u"small.ogv"_s), rig.file(u"intro.avi"_s)));
    QVERIFY(writePicture(rig.file(u"end.bmp"_s), QSize(40, 30)));
    QVERIFY(
        rig.run({media(1, u"Image File"_s, u"picture"_s, u"pic.png"_s, u"(d0.4)"_s),
                 media(2, u"Sound File"_s, u"sound"_s, u"tone.wav"_s, u"(d0.4)"_s),
                 media(3, u"Movie"_s, u"movie"_s, u"clip.webm"_s), media(4, u"Image File"_s, u"lost"_s, u"lost.jpg"_s)},
                {SessionRig::entry(u"1"_s, 0, u"intro.avi"_s), SessionRig::entry(u"1"_s, 0, u"end.bmp"_s)}));
    // The picture file at the end waits for Continue.
    fImage *last = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((last = qobject_cast<fImage *>(rig.window())) && Session().CurrentItem <= 0, 30000);
    QCOMPARE(last->Image2()->pixmap().size(), QSize(40, 30));
    QTest::qWait(250);
    QTest::keyClick(last, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 10000);
    QCOMPARE(rig.prompts(), QStringList{u"The file 'lost.jpg"_s + NotFound});

    QStringList rows;
    QVERIFY(platform::TextCodec::readLines(rig.file(u"data/byquestionnaire/media.csv"_s), rows));
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].contains(u"picture"_s) && rows[0].contains(u"movie"_s), qPrintable(rows[0]));
    QVERIFY2(rows[1].count(u"ok"_s) == 3, qPrintable(rows[1]));
    const SnapshotDataOutput &data = *rig.output;
    QVERIFY(data.ResponseTimes(1, 1, 1) >= 400);
    QVERIFY(data.ResponseTimes(1, 2, 1) >= 400);
    QVERIFY(data.ResponseTimes(1, 3, 1) >= 400);
    QVERIFY(!data.Responses(1, 4, 1).isValid());
}

MEDIA_TEST_MAIN(TestMediaItems)
#include "tst_mediaitems.moc"
