// A session with two voice-response items on a machine without any sound
// input: one message for the session, and each item still ends.
#include "SessionRig.h"
#include "platform/testing/FakeParallelPorts.h"

#include "platform/ParallelPorts.h"
#include "runner/items/measure/DeviceWindows.h"
#include "runner/items/measure/MeasureWindows.h"
#include "runner/items/measure/fVoiceResponse.h"
#include "runner/shell/tests/support/InstalledDeviceServices.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

using namespace Qt::StringLiterals;

class TestVoiceWithoutMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void itemsEndWithOneMessage();
};

void TestVoiceWithoutMicrophone::itemsEndWithOneMessage()
{
    // No sound server answers this process (and none is started for it).
    QTemporaryDir nowhere;
    qputenv("PULSE_SERVER", (u"unix:"_s + nowhere.filePath(u"none"_s)).toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", nowhere.path().toLocal8Bit());
    SessionRig rig;
    MeasureWindows::Register(rig.factory);
    platform::FakeParallelPorts ports({888});
    InstalledDeviceServices installed(ports);
    const QVariantMap voice{{u"Parameters"_s, u"(p2)"_s}, {u"QuestionWording"_s, u"Say it."_s}};
    rig.createQuestionnaire(u"mute.que"_s, {SessionRig::item(1, u"Voice Response"_s, u"first"_s, voice),
                                            SessionRig::item(2, u"Voice Response"_s, u"second"_s, voice)});
    rig.createExperiment(u"mute.exp"_s, {SessionRig::entry(u"1"_s, 1, u"mute.que"_s)});
    QVERIFY(rig.start(u"mute.exp"_s, u"S9"_s, u"1"_s));

    QTRY_VERIFY_WITH_TIMEOUT(rig.output->written, 10000);
    const QStringList voiceMessages =
        rig.dialogs.prompts().filter(QRegularExpression(u"^The voice response could not be measured: "_s));
    QCOMPARE(voiceMessages,
             QStringList{u"The voice response could not be measured: No sound input device was found."_s});
    QVERIFY(!rig.output->Responses(1, 1, 1).isValid());
    QVERIFY(!rig.output->Responses(1, 2, 1).isValid());

    MeasureWindows::ReleaseVoiceKey();
}

QTEST_MAIN(TestVoiceWithoutMicrophone)
#include "session_nomic.moc"
