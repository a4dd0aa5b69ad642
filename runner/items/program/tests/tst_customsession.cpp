// Custom items end to end with two real processes: the runner's session
// hands the item to the example item program, which answers through the
// Vornik control; foreign and late senders are refused.
#include "support/ChildLauncher.h"
#include "support/SessionRig.h"
#include "support/ShowWatch.h"

#include "platform/CopyDataChannel.h"
#include "platform/SettingsStore.h"
#include "runner/engine/DeviceServices.h"
#include "runner/items/program/CustomAnswerReceiver.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/program/fCustom.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <thread>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends from another thread, as another program would, while this one keeps
// its event loop (and so the receiver) running.
platform::CopyDataChannel::SendResult sendAside(quint32 code, const QByteArray &token, const QByteArray &data)
{
    std::atomic<bool> done = false;
    platform::CopyDataChannel::SendResult result = platform::CopyDataChannel::SendResult::NoReceiver;
    std::thread sender([&] {
        result = platform::CopyDataChannel::send(u"Sorvanta_Main"_s, code, token, data, 10000);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done.load(); }, 15000))
        qWarning("the send did not return");
    sender.join();
    return result;
}

std::uint32_t stamp(const QString &output, const QString &word)
{
    const QRegularExpressionMatch match = QRegularExpression(word + u" (\\d+)"_s).match(output);
    return match.hasMatch() ? match.captured(1).toUInt() : 0;
}

} // namespace

class TestCustomSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void itemProgramAnswersThroughTheControl();
    void answerToTheLastItemEndsTheSession();
    void programThatEndsWithoutAnsweringEndsItsItem();

private:
    QTemporaryDir m_private;
};

void TestCustomSession::initTestCase()
{
    // The runner and its item programs meet in these folders only.
    QVERIFY(m_private.isValid());
    QDir(m_private.path()).mkpath(u"runtime"_s);
    QFile(m_private.filePath(u"runtime"_s)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_private.filePath(u"runtime"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_private.filePath(u"config"_s).toLocal8Bit());
}

void TestCustomSession::itemProgramAnswersThroughTheControl()
{
    SessionRig rig;
    platform::SettingsStore::setRoot(m_private.filePath(u"config/sorvanta-suite"_s));
    ProgramWindows::Register(rig.factory);
    CustomAnswerReceiver receiver;
    DeviceServices::setInstance(&receiver);
    ChildLauncher children;
    ShowWatch customShown(u"fCustom"_s);
    ShowWatch scaleShown(u"fScale"_s);
    QVERIFY(QFile::link(QStringLiteral(LEFT_RIGHT_ITEM), rig.experimentFolder() + u"/leftright.exe"_s));

    rig.createQuestionnaire(u"tasks.que"_s,
                            {SessionRig::item(1, u"Custom"_s, u"side"_s,
                                              {{u"FileName"_s, u"LeftRight.EXE"_s},
                                               {u"Parameters"_s, u"(v2, c--press left --press right)"_s},
                                               {u"QuestionWording"_s, u"Which side?"_s}}),
                             SessionRig::item(2, u"Custom"_s, u"wait"_s, {{u"FileName"_s, u"leftright.exe"_s}}),
                             SessionRig::item(3, u"Scale Response"_s, u"last"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"custom.exp"_s, {SessionRig::entry(u"1"_s, 1, u"tasks.que"_s)});
    QVERIFY(rig.start(u"custom.exp"_s, u"P7"_s, u"1"_s));
    QVERIFY(receiver.isReceiving());

    // The first program presses left, then right, and sends both.
    QTRY_VERIFY_WITH_TIMEOUT(customShown.times.size() == 2, 30000);
    const SessionState &s = Session();
    QCOMPARE(s.CurrentItem, 2);
    QCOMPARE(s.Responses(1, 1, 1).toString(), u"left"_s);
    QCOMPARE(s.Responses(1, 1, 2).toString(), u"right"_s);
    QVERIFY(s.ResponseTimes(1, 1, 1) >= 0);
    QVERIFY(s.ResponseTimes(1, 1, 2) >= s.ResponseTimes(1, 1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(children.output(0).contains(u"returned"_s), 10000);
    const QString first = children.output(0);
    QVERIFY2(first.contains(u"taken"_s), qPrintable(first));
    // The next item was on screen before the program's WrapUp returned.
    QVERIFY2(customShown.times.at(1) <= stamp(first, u"returned"_s), qPrintable(first));
    QVERIFY(stamp(first, u"wrapup"_s) <= customShown.times.at(1));
    QTRY_VERIFY_WITH_TIMEOUT(children.child(0)->state() == QProcess::NotRunning, 10000);
    QCOMPARE(children.child(0)->exitCode(), 0);

    // While the second program waits for its participant, a sender without
    // its token is refused and the item stays.
    QTRY_VERIFY_WITH_TIMEOUT(children.output(1).contains(u"shown"_s), 30000);
    QCOMPARE(sendAside(3, "not the token", QByteArray("forged,1,none\0", 14)),
             platform::CopyDataChannel::SendResult::Refused);
    QCOMPARE(sendAside(3, {}, QByteArray("forged,1,none\0", 14)), platform::CopyDataChannel::SendResult::Refused);
    auto *custom = qobject_cast<fCustom *>(customShown.windows.at(1).data());
    QVERIFY(custom && fCustom::loaded() == custom);
    const QByteArray secondToken = custom->token().toLatin1();
    QCOMPARE(sendAside(4, secondToken, QByteArray("other code\0", 11)), platform::CopyDataChannel::SendResult::Refused);
    QCOMPARE(s.CurrentItem, 2);
    QVERIFY(s.Responses(1, 2, 1).toString().isEmpty());

    // Continue in the runner's window, twice in a row: the program takes it
    // once and ends the item with what it has (nothing).
    auto *continueButton = custom->Bar1()->findChild<QToolButton *>(u"Continue"_s);
    QVERIFY(continueButton);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QCOMPARE(platform::SettingsStore::GetSetting(u"Sorvanta"_s, u"Settings"_s, u"customContinue"_s), u"True"_s);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(scaleShown.times.size() == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(children.output(1).contains(u"returned"_s), 10000);
    QCOMPARE(children.output(1).count(u"wrapup"_s), 1);
    QCOMPARE(s.CurrentItem, 3);
    QCOMPARE(s.Responses(1, 2, 1).toString(), QString());
    QCOMPARE(s.ResponseTimes(1, 2, 1), 0);

    // A late answer with the ended item's token finds no custom item.
    QCOMPARE(sendAside(3, secondToken, QByteArray("late,1,none\0", 12)),
             platform::CopyDataChannel::SendResult::Refused);

    QTest::qWait(150); // the scale takes keys from 100 ms after its onset
    QVERIFY(rig.window());
    QTest::keyClick(rig.window(), Qt::Key_1);
    QTRY_VERIFY(!rig.sessionRunning());
    QCOMPARE(rig.output->Responses(1, 1, 1).toString(), u"left"_s);
    QCOMPARE(rig.output->Responses(1, 1, 2).toString(), u"right"_s);
    QVERIFY(!receiver.isReceiving());
    DeviceServices::setInstance(nullptr);
}

void TestCustomSession::answerToTheLastItemEndsTheSession()
{
    // The receiver stops inside its own handler here (the end of the session
    // removes the hook): the program must still hear that its answer was taken.
    SessionRig rig;
    platform::SettingsStore::setRoot(m_private.filePath(u"config/sorvanta-suite"_s));
    ProgramWindows::Register(rig.factory);
    CustomAnswerReceiver receiver;
    DeviceServices::setInstance(&receiver);
    ChildLauncher children;
    QVERIFY(QFile::link(QStringLiteral(LEFT_RIGHT_ITEM), rig.experimentFolder() + u"/leftright.exe"_s));
    rig.createQuestionnaire(u"one.que"_s, {SessionRig::item(1, u"Custom"_s, u"only"_s,
                                                            {{u"FileName"_s, u"leftright.exe"_s},
                                                             {u"Parameters"_s, u"(c--press right)"_s}})});
    rig.createExperiment(u"one.exp"_s, {SessionRig::entry(u"1"_s, 1, u"one.que"_s)});
    QVERIFY(rig.start(u"one.exp"_s, u"P8"_s, u"1"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sessionRunning(), 30000);
    QCOMPARE(rig.output->Responses(1, 1, 1).toString(), u"right"_s);
    QFile data(rig.experimentFolder() + u"/data/byquestionnaire/one.csv"_s);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = data.readAll().split('\n');
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.at(0).endsWith(",que1,only\r"));
    QVERIFY(rows.at(1).startsWith("P8,1,") && rows.at(1).endsWith(",one,right"));
    QTRY_VERIFY_WITH_TIMEOUT(children.output(0).contains(u"returned"_s), 10000);
    QVERIFY2(children.output(0).contains(u"taken"_s), qPrintable(children.output(0)));
    QVERIFY(!receiver.isReceiving());
    DeviceServices::setInstance(nullptr);
}

void TestCustomSession::programThatEndsWithoutAnsweringEndsItsItem()
{
    // A program that ends without calling WrapUp would leave the participant
    // before a frame whose Continue reaches nobody. The program is started
    // by the runner's own launcher.
    SessionRig rig;
    platform::SettingsStore::setRoot(m_private.filePath(u"config/sorvanta-suite"_s));
    ProgramWindows::Register(rig.factory);
    CustomAnswerReceiver receiver;
    DeviceServices::setInstance(&receiver);
    ShowWatch scaleShown(u"fScale"_s);
    const QString quits = QStandardPaths::findExecutable(u"true"_s);
    QVERIFY(!quits.isEmpty());
    QVERIFY(QFile::link(quits, rig.experimentFolder() + u"/quits.exe"_s));
    rig.createQuestionnaire(u"two.que"_s,
                            {SessionRig::item(1, u"Custom"_s, u"gone"_s, {{u"FileName"_s, u"quits.exe"_s}}),
                             SessionRig::item(2, u"Scale Response"_s, u"next"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"two.exp"_s, {SessionRig::entry(u"1"_s, 1, u"two.que"_s)});
    QVERIFY(rig.start(u"two.exp"_s, u"P9"_s, u"1"_s));
    QTRY_VERIFY_WITH_TIMEOUT(scaleShown.times.size() == 1, 10000);
    QCOMPARE(Session().CurrentItem, 2);
    QVERIFY(Session().Responses(1, 1, 1).toString().isEmpty());
    QTest::qWait(150);
    QTest::keyClick(rig.window(), Qt::Key_2);
    QTRY_VERIFY(!rig.sessionRunning());
    QFile data(rig.experimentFolder() + u"/data/byquestionnaire/two.csv"_s);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = data.readAll().split('\n');
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows.at(1).startsWith("P9,1,") && rows.at(1).endsWith(",two,99,2"), rows.at(1).constData());
    DeviceServices::setInstance(nullptr);
}

QTEST_MAIN(TestCustomSession)
#include "tst_customsession.moc"
