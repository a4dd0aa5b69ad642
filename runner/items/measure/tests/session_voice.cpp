// A whole session with a voice-response item answered by voice (a tone
// burst through a private PulseAudio server's pipe source) and a key, and an
// on-line rating over the item after it, to the data files, the rating file
// and the recording on disk, for codes that a line or a path must not take
// as they stand.
#include "SessionRig.h"
#include "platform/testing/FakeParallelPorts.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/items/framework/ItemPresentation.h"

#include "platform/ParallelPorts.h"
#include "platform/testing/PulseTestServer.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/measure/DeviceWindows.h"
#include "runner/items/measure/MeasureWindows.h"
#include "runner/items/measure/WaveFile.h"
#include "runner/items/measure/clVoxTime.h"
#include "runner/items/measure/fOnLine.h"
#include "runner/items/measure/fVoiceResponse.h"
#include "runner/shell/tests/support/InstalledDeviceServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

using namespace Qt::StringLiterals;

class TestVoiceSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wholeSession_data();
    void wholeSession();
    void earlyClickThenQuestionnaireLimit();
    void timeLimitSpecifyAndSkip();
    void recordingPath_data();
    void recordingPath();

private:
    PulseTestServer m_pulse{clVoxTime::SampleRate};
    bool m_pulseRunning = false;
};

namespace {

fOnLine *ratingWindow()
{
    for (QWidget *window : ItemPresentation::ItemWindows())
        if (auto *rating = qobject_cast<fOnLine *>(window); rating && rating->isVisible())
            return rating;
    return nullptr;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestVoiceSession::init()
{
    QString error;
    if (!m_pulseRunning && !(m_pulseRunning = m_pulse.start(&error)))
        qWarning("no sound server: %s", qPrintable(error));
}

void TestVoiceSession::cleanup()
{
    MeasureWindows::ReleaseVoiceKey();
}

void TestVoiceSession::earlyClickThenQuestionnaireLimit()
{
    if (!m_pulseRunning)
        QSKIP("PulseAudio is needed");
    m_pulse.hold(128);
    SessionRig rig;
    MeasureWindows::Register(rig.factory);
    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);
    rig.createQuestionnaire(u"timed.que"_s, {SessionRig::item(1, u"Voice Response"_s, u"speak"_s,
                                                              {{u"Parameters"_s, u"(p3)"_s},
                                                               {u"FileName"_s, u"timed"_s},
                                                               {u"QuestionWording"_s, u"Say something."_s}})});
    QVariantMap entry = SessionRig::entry(u"1"_s, 1, u"timed.que"_s);
    entry.insert(u"Parameters"_s, u"(d2)"_s);
    rig.createExperiment(u"timed.exp"_s, {entry});
    QVERIFY(rig.start(u"timed.exp"_s, u"S8"_s, u"1"_s));

    fVoiceResponse *voice = nullptr;
    QTRY_VERIFY((voice = qobject_cast<fVoiceResponse *>(rig.window())) && !voice->onsetPending() &&
                voice->lQuestion()->isVisible());
    // A click in the first 200 ms is refused and leaves its box unchecked.
    QTest::mouseClick(voice->chkResponse(1), Qt::LeftButton);
    QVERIFY(!voice->chkResponse(1)->isChecked() && voice->chkResponse(1)->isEnabled());
    QTest::qWait(300);
    QTest::mouseClick(voice->chkResponse(3), Qt::LeftButton);
    QVERIFY(voice->chkResponse(3)->isChecked() && !voice->chkResponse(1)->isEnabled());
    QVERIFY(MeasureWindows::VoiceKey().measuring());

    // Nobody speaks or presses Continue: the questionnaire's limit ends the
    // measurement with the window, and the session goes on to its end.
    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 6000);
    QVERIFY(!MeasureWindows::VoiceKey().measuring());
    QVERIFY(!rig.output->Responses(1, 1, 1).isValid());
    QVERIFY(QFile::exists(rig.experimentFolder() + u"/data/voice/S8/timed"_s));
}

void TestVoiceSession::timeLimitSpecifyAndSkip()
{
    if (!m_pulseRunning)
        QSKIP("PulseAudio is needed");
    m_pulse.hold(128);
    SessionRig rig;
    MeasureWindows::Register(rig.factory);
    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);
    rig.createQuestionnaire(u"limit.que"_s,
                            {SessionRig::item(1, u"Voice Response"_s, u"colour"_s,
                                              {{u"Parameters"_s, u"(p2,d1)"_s},
                                               {u"QuestionWording"_s, u"Which colour?"_s},
                                               {u"TextLabel1"_s, u"red"_s},
                                               {u"TextLabel2"_s, u"another <specify>"_s},
                                               {u"Skip2"_s, u"last"_s}}),
                             SessionRig::item(2, u"Scale Response"_s, u"skipped"_s, {{u"Parameters"_s, u"(p5)"_s}}),
                             SessionRig::item(3, u"Scale Response"_s, u"last"_s, {{u"Parameters"_s, u"(p5)"_s}})});
    rig.createExperiment(u"limit.exp"_s, {SessionRig::entry(u"1"_s, 1, u"limit.que"_s)});
    rig.dialogs.queueText(u"teal"_s);
    QVERIFY(rig.start(u"limit.exp"_s, u"S5"_s, u"1"_s));

    fVoiceResponse *voice = nullptr;
    QTRY_VERIFY((voice = qobject_cast<fVoiceResponse *>(rig.window())) && !voice->onsetPending() &&
                voice->lQuestion()->isVisible());
    QCOMPARE(voice->lText(2)->text(), u"another "_s);
    // A limited item has no Continue; the limit ends the silent measurement
    // and then the item, which asks for the specified answer.
    QVERIFY(!voice->Bar1()->buttonNames().contains(u"Continue"_s));
    QTest::qWait(300);
    QTest::keyClick(voice, Qt::Key_2);
    QVERIFY(voice->chkResponse(2)->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<fScale *>(rig.window()), 3000);
    QCOMPARE(Session().CurrentItem, qint16(3));
    QCOMPARE(rig.dialogs.shown().size(), 1);
    QCOMPARE(rig.dialogs.shown().first().kind, platform::ScriptedDialogService::Shown::Input);
    QCOMPARE(rig.dialogs.shown().first().prompt, u"Please specify your answer 'another ':"_s); // message 124
    QTest::qWait(250);
    QTest::keyClick(rig.window(), Qt::Key_1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 5000);

    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"voice"_s));
    const qint32 time = rig.output->ResponseTimes(1, 1, 1);
    QVERIFY2(time >= 1000 && time <= 1250, qPrintable(QString::number(time)));
    QCOMPARE(rig.output->Responses(1, 1, 2), QVariant(u"teal"_s));
    QCOMPARE(rig.output->textFlag(1, 1, 2), qint16(1));
    QVERIFY(!rig.output->Responses(1, 2, 1).isValid());
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(1));
}

void TestVoiceSession::recordingPath_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain name") << u"S1"_s << u"answer1.wav"_s << u"/exp/data/voice/S1/answer1.wav"_s;
    QTest::newRow("dots inside a name") << u"S1"_s << u"a..b"_s << u"/exp/data/voice/S1/a..b"_s;
    QTest::newRow("empty") << u"S1"_s << QString() << QString();
    QTest::newRow("none") << u"S1"_s << u"NONE"_s << QString();
    QTest::newRow("drive") << u"S1"_s << u"c:\\rec.wav"_s << QString();
    QTest::newRow("parent folder") << u"S1"_s << u"..\\..\\rec.wav"_s << QString();
    QTest::newRow("slash") << u"S1"_s << u"sub/rec.wav"_s << QString();
    QTest::newRow("backslash") << u"S1"_s << u"sub\\rec.wav"_s << QString();
    QTest::newRow("dot dot") << u"S1"_s << u".."_s << QString();
    QTest::newRow("subject with a comma") << u"S,1"_s << u"rec.wav"_s << u"/exp/data/voice/S,1/rec.wav"_s;
    QTest::newRow("subject climbs out") << u"../../../evil"_s << u"rec.wav"_s << QString();
    QTest::newRow("subject climbs out, Windows") << u"..\\evil"_s << u"rec.wav"_s << QString();
    QTest::newRow("subject is the parent") << u".."_s << u"rec.wav"_s << QString();
    QTest::newRow("subject is the folder") << u" . "_s << u"rec.wav"_s << QString();
    // Names that only the report copies of the workbook refuse still record.
    QTest::newRow("subject with dots inside") << u"a..b"_s << u"rec.wav"_s << u"/exp/data/voice/a..b/rec.wav"_s;
    QTest::newRow("subject with a colon") << u"c:x"_s << u"rec.wav"_s << u"/exp/data/voice/c:x/rec.wav"_s;
    QTest::newRow("subject with a quote") << u"it's"_s << u"rec.wav"_s << u"/exp/data/voice/it's/rec.wav"_s;
}

void TestVoiceSession::recordingPath()
{
    QFETCH(QString, subject);
    QFETCH(QString, file);
    QFETCH(QString, path);
    QCOMPARE(fVoiceResponse::RecordingPath(u"/exp"_s, SessionCode(subject), file), path);
}

void TestVoiceSession::wholeSession_data()
{
    QTest::addColumn<QString>("subject"); // %1: the experiment folder's name
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QByteArray>("ratingStart");
    QTest::addColumn<QString>("recording"); // under data/voice; empty: none
    QTest::newRow("plain codes") << u"S7"_s << u"1"_s << QByteArray("S7,1,'") << u"S7/answer1.wav"_s;
    // Commas in the codes would add fields to the rating line.
    QTest::newRow("commas in the codes") << u"S,7"_s << u"a,b"_s << QByteArray("S 7,a b,'") << u"S,7/answer1.wav"_s;
    // The code would place the recording beside the experiment folder.
    QTest::newRow("subject leading out of the folder")
        << u"../../../%1-out"_s << u"1"_s << QByteArray("../../../%1-out,1,'") << QString();
}

void TestVoiceSession::wholeSession()
{
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QFETCH(QByteArray, ratingStart);
    QFETCH(QString, recording);
    if (!m_pulseRunning)
        QSKIP("PulseAudio is needed");
    PulseTestServer &pulse = m_pulse;

    SessionRig rig;
    const QString folderName = QFileInfo(rig.experimentFolder()).fileName();
    subject = subject.arg(folderName);
    ratingStart.replace("%1", folderName.toUtf8());
    MeasureWindows::Register(rig.factory);
    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);

    rig.createQuestionnaire(u"voice.que"_s,
                            {SessionRig::item(1, u"Voice Response"_s, u"speak"_s,
                                              {{u"Parameters"_s, u"(p3)"_s},
                                               {u"FileName"_s, u"answer1.wav"_s},
                                               {u"QuestionWording"_s, u"Name the colour."_s},
                                               {u"TextLabel1"_s, u"red"_s},
                                               {u"TextLabel2"_s, u"green {7}"_s},
                                               {u"TextLabel3"_s, u"blue"_s}}),
                             SessionRig::item(2, u"On-line Rating"_s, u"mood"_s, {{u"Parameters"_s, u"(p7)"_s}}),
                             SessionRig::item(3, u"Scale Response"_s, u"rated"_s, {{u"Parameters"_s, u"(p5)"_s}}),
                             SessionRig::item(4, u"Scale Response"_s, u"after"_s, {{u"Parameters"_s, u"(p5)"_s}})});
    rig.createExperiment(u"voice.exp"_s, {SessionRig::entry(condition, 1, u"voice.que"_s)});
    pulse.hold(128);
    QVERIFY(rig.start(u"voice.exp"_s, subject, condition));
    QCOMPARE(Session().VoiceKeyReady, qint16(-1));

    // The voice item: the voice sets in 400 ms after the question's onset.
    fVoiceResponse *voice = nullptr;
    QTRY_VERIFY((voice = qobject_cast<fVoiceResponse *>(rig.window())) && !voice->onsetPending() &&
                voice->lQuestion()->isVisible());
    const std::uint32_t onset = Session().ItemOnsetTime;
    const double due = pulse.play({}, 128);
    const qint64 silence = std::max<qint64>(0, std::llround((onset + 400.0 - due) * clVoxTime::SampleRate / 1000));
    QByteArray sound(silence, char(128));
    sound.append(QByteArray(clVoxTime::SampleRate / 2, char(200)));
    const double start = pulse.play(sound, 128);
    const qint32 expected =
        qint32(std::uint32_t(std::uint64_t(std::floor(start + silence * 1000.0 / clVoxTime::SampleRate))) - onset);
    QTRY_VERIFY_WITH_TIMEOUT(voice->rtOK()->isVisible(), 3000);
    QTest::keyClick(voice, Qt::Key_2);
    QVERIFY(voice->chkResponse(2)->isChecked() && !voice->chkResponse(1)->isEnabled());
    QTest::qWait(300);
    QTest::keyClick(voice, Qt::Key_Space);

    // The rating comes over the next item, which still takes its answer.
    // The rating runs modally: until it closes, the steps below run from a
    // timer inside its event loop.
    QElapsedTimer sinceRating;
    int step = 0;
    int maximum = 0;
    int before = 0;
    int after = 0;
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *rated = qobject_cast<fScale *>(rig.window());
        fOnLine *rating = ratingWindow();
        if (step == 0 && rated && rating && Session().CurrentItem == 3) {
            maximum = rating->Slider1()->maximum();
            before = rating->Slider1()->value();
            sinceRating.start();
            step = 1;
        } else if (step == 1 && sinceRating.elapsed() > 1600) {
            QTest::keyClick(rated, Qt::Key_Right); // the rating's key, given where the subject is
            after = rating->Slider1()->value();
            step = 2;
            QTest::keyClick(rated, Qt::Key_4);
        }
    });
    driver.start();
    // The item after the rated one closes the rating.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<fScale *>(rig.window()) && Session().CurrentItem == 4, 10000);
    driver.stop();
    QCOMPARE(step, 2);
    QCOMPARE(maximum, 600);
    QCOMPARE(after, before + 10);
    QVERIFY(!ratingWindow());
    QTest::qWait(250);
    QTest::keyClick(rig.window(), Qt::Key_2);
    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 5000);

    QCOMPARE(rig.output->Responses(1, 1, 1), QVariant(u"answer1.wav"_s));
    const qint32 voiceTime = rig.output->ResponseTimes(1, 1, 1);
    QVERIFY2(std::abs(voiceTime - expected) <= 2, qPrintable(u"expected %1, stored %2"_s.arg(expected).arg(voiceTime)));
    QCOMPARE(rig.output->Responses(1, 1, 2).toString(), u"7"_s);
    QVERIFY(rig.output->ResponseTimes(1, 1, 2) > 200);
    QCOMPARE(rig.output->Responses(1, 3, 1), QVariant(4));
    QCOMPARE(rig.output->Responses(1, 4, 1), QVariant(2));

    const QDir data(rig.experimentFolder() + u"/data"_s);
    if (recording.isEmpty()) {
        // Neither the recording nor its folder is made anywhere.
        QVERIFY(!QFileInfo::exists(rig.experimentFolder() + u"/../"_s + folderName + u"-out"_s));
        QCOMPARE(QDir(data.filePath(u"voice"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    } else {
        const QByteArray wave = readAll(data.filePath(u"voice/"_s + recording));
        QVERIFY(wave.size() > 44 + clVoxTime::SampleRate / 2);
        const quint32 samples = qFromLittleEndian<quint32>(wave.constData() + 40);
        QCOMPARE(wave.left(44), WaveFile::header(samples, 44100));
        QCOMPARE(wave.size(), qsizetype(44 + samples + (samples & 1)));
    }
    // The rating's line is in the rating item's own file: about two seconds.
    const QByteArray line = readAll(data.filePath(u"mood_online.csv"_s));
    QVERIFY2(line.startsWith(ratingStart) && line.contains("',1,7,") && line.endsWith("\r\n") && line.count('\n') == 1,
             line.constData());
    const QList<QByteArray> fields = line.trimmed().split(',');
    QVERIFY2(fields.at(6).toInt() >= 2 && fields.size() == 7 + fields.at(6).toInt(), line.constData());
    QVERIFY(!QFile::exists(data.filePath(u"rated_online.csv"_s)));
    // The data file has the item's two columns: the recording and the choice.
    const QList<QByteArray> rows = readAll(data.filePath(u"byquestionnaire/voice.csv"_s)).split('\n');
    QVERIFY2(rows.size() >= 2, rows.join('|').constData());
    QVERIFY2(rows.at(1).contains("answer1.wav,7,"), rows.at(1).constData());
}

QTEST_MAIN(TestVoiceSession)
#include "session_voice.moc"
