// The custom-item control in an item program: reading the handed-over item,
// the answer slots, the Continue signal and the answer it sends.
#include "controls/customitem/SVC.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"

#include "platform/Clock.h"
#include "platform/CopyDataChannel.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The runner's end of the answer message, on a thread of its own, since the
// control's send waits for it.
class Receiver : public QThread
{
public:
    struct Message
    {
        quint32 code;
        QByteArray key;
        QByteArray data;
    };

    Receiver()
    {
        start();
        if (!QTest::qWaitFor([this] { return m_ready.loadAcquire() != 0; }, 5000))
            qWarning("the receiver did not start");
    }
    ~Receiver() override
    {
        quit();
        wait();
    }
    QList<Message> messages()
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

protected:
    void run() override
    {
        platform::CopyDataServer server;
        server.setHandler([this](quint32 code, const QByteArray &key, const QByteArray &data) {
            QMutexLocker lock(&m_mutex);
            m_messages.append({code, key, data});
            return true;
        });
        server.listen(u"Sorvanta_Main"_s);
        m_ready.storeRelease(1);
        exec();
    }

private:
    QMutex m_mutex;
    QList<Message> m_messages;
    QAtomicInt m_ready;
};

QString setting(const QString &key)
{
    return platform::SettingsStore::GetSetting(u"Sorvanta"_s, u"Settings"_s, key);
}

void saveSetting(const QString &key, const QString &value)
{
    platform::SettingsStore::SaveSetting(u"Sorvanta"_s, u"Settings"_s, key, value);
}

} // namespace

class TestSVC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyBeforeTheFirstItem();
    void readsTheHandedOverItem();
    void answerSlots();
    void labelsOutsideTheirRangeFail_data();
    void labelsOutsideTheirRangeFail();
    void continueIsSeenOncePerPoll();
    void wrapUpSendsTheAnswerWithoutCommas();
    void missingItemFileIsReportedAndNothingIsSent();
    void sizeAndFonts();

private:
    void handOver();

    QTemporaryDir m_dir;
    platform::ScriptedDialogService m_dialogs;
};

void TestSVC::initTestCase()
{
    QDir(m_dir.path()).mkpath(u"runtime"_s);
    QFile(m_dir.filePath(u"runtime"_s)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath(u"runtime"_s).toLocal8Bit());
    platform::SettingsStore::setRoot(m_dir.filePath(u"settings"_s));
    platform::DialogService::setInstance(&m_dialogs);
}

void TestSVC::init()
{
    QDir(m_dir.filePath(u"item"_s)).removeRecursively();
    QDir(m_dir.path()).mkpath(u"item"_s);
}

void TestSVC::cleanup()
{
    m_dialogs.clear();
}

// The runner's item file of its own tests, in the folder "customPath" names.
void TestSVC::handOver()
{
    QVERIFY(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/runner/items/program/tests/data/current_question.txt"),
                        m_dir.filePath(u"item/current_question.txt"_s)));
    saveSetting(u"customPath"_s, m_dir.filePath(u"item"_s) + u'\\');
}

void TestSVC::emptyBeforeTheFirstItem()
{
    Vornik::SVC control;
    QCOMPARE(control.Wording(), QString());
    QCOMPARE(control.Variables(), qint16(0));
    QCOMPARE(control.Points(), qint16(0));
    QCOMPARE(control.TextLabel(0), QString());
    QVERIFY_THROWS_EXCEPTION(Vornik::SVCError, control.Response(0));
    QVERIFY_THROWS_EXCEPTION(Vornik::SVCError, control.setRT(1, u"5"_s));
    // No runner listens: nothing to send to, nothing reported.
    QVERIFY(!control.WrapUp());
    QCOMPARE(control.SkipTo(), u"none"_s);
    QVERIFY(m_dialogs.shown().isEmpty());
}

void TestSVC::readsTheHandedOverItem()
{
    handOver();
    saveSetting(u"customContinue"_s, u"True"_s);
    Vornik::SVC control;
    QVERIFY(control.GetCurrentQuestion());
    QCOMPARE(setting(u"customContinue"_s), u"False"_s);

    QCOMPARE(control.Subject(), u"P7"_s);
    QCOMPARE(control.Condition(), u"2"_s);
    QCOMPARE(control.ItemType(), u"custom"_s);
    QCOMPARE(control.Wording(), u"First paragraph.\nSecond, with caf\u00e9."_s);
    QCOMPARE(control.Top(), -20);
    QCOMPARE(control.Duration(), 12000);
    QCOMPARE(control.TextLabel(2), u"Right, or not"_s);
    QCOMPARE(control.Skip(u"2.4"_s), u"+1"_s);
    QCOMPARE(control.PointLabel(1.0), u"1"_s);
    QCOMPARE(control.ItemTypeFile(), u"tasks\\leftright.exe"_s);
    QCOMPARE(control.CommandLineArgs(), u"--press left"_s);
    QCOMPARE(control.Points(), qint16(7));
    QCOMPARE(control.SkipTo(), u"final"_s);
    QCOMPARE(control.OmitConditions(), u"1"_s);
    QVERIFY(control.WriteData() && !control.WriteRT() && control.WriteAsText() && control.GoBack());
    QCOMPARE(control.Onset(), 250);
    QCOMPARE(control.Spacing(), 4.2f);
    QCOMPARE(control.RangeHi(), 1e20f);
    QCOMPARE(control.TTL(), u"255:888:10"_s);
    QCOMPARE(control.Variables(), qint16(2));
    const Vornik::Style style = control.Style();
    QCOMPARE(style.QuesFontName, u"Arial"_s);
    QCOMPARE(style.QuesFontSize, qint16(10)); // 9.75, rounded
    QVERIFY(style.QuesFontBold && !style.QuesFontItalic);
    QCOMPARE(style.InputForeColour, 65280);
    QCOMPARE(control.BackGround().FileName, u"back.jpg"_s);
    QCOMPARE(control.BackGround().Left, 20);
    QCOMPARE(control.BackVideo().Height, 4);
    QCOMPARE(control.BackSound().FileName, u"tone.wav"_s);
    QCOMPARE(control.question().Probe, qint16(3));
    QCOMPARE(control.question().Password, QString());
}

void TestSVC::answerSlots()
{
    handOver();
    Vornik::SVC control;
    QVERIFY(control.GetCurrentQuestion());
    control.setResponse(0, u"never sent"_s);
    control.setResponse(u"2"_s, u"b"_s);
    control.setResponse(3, u"beyond Variables"_s);
    QCOMPARE(control.Response(0), u"never sent"_s);
    QCOMPARE(control.Response(2), u"b"_s);
    QVERIFY_THROWS_EXCEPTION(Vornik::SVCError, control.Response(3));
    QVERIFY_THROWS_EXCEPTION(Vornik::SVCError, control.setResponse(-1, u"x"_s));
    // A new item drops the answers of the last.
    QVERIFY(control.GetCurrentQuestion());
    QCOMPARE(control.Response(2), QString());
}

void TestSVC::labelsOutsideTheirRangeFail_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<int>("error");
    QTest::newRow("13") << QVariant(13) << 9;
    QTest::newRow("-1") << QVariant(u"-1"_s) << 9;
    QTest::newRow("12.6 rounds to 13") << QVariant(12.6) << 9;
    QTest::newRow("beyond 32 bits") << QVariant(1e12) << 6;
}

void TestSVC::labelsOutsideTheirRangeFail()
{
    QFETCH(QVariant, index);
    QFETCH(int, error);
    Vornik::SVC control;
    try {
        control.TextLabel(index);
        QFAIL("no error");
    } catch (const Vornik::SVCError &e) {
        QCOMPARE(e.number(), error);
    }
}

void TestSVC::continueIsSeenOncePerPoll()
{
    handOver();
    Vornik::SVC control;
    QVERIFY(control.GetCurrentQuestion());
    QSignalSpy continued(&control, &Vornik::SVC::ContinueClicked);
    control.Timer1()->stop();
    // The runner writes "True" twice before the control looks once.
    saveSetting(u"customContinue"_s, u"True"_s);
    saveSetting(u"customContinue"_s, u"True"_s);
    control.Timer1()->start();
    QTRY_COMPARE(continued.count(), 1);
    QCOMPARE(setting(u"customContinue"_s), u"False"_s);
    QTest::qWait(450);
    QCOMPARE(continued.count(), 1);
    saveSetting(u"customContinue"_s, u"True"_s);
    QTRY_COMPARE(continued.count(), 2);
}

void TestSVC::wrapUpSendsTheAnswerWithoutCommas()
{
    handOver();
    Receiver receiver;
    Vornik::SVC control;
    QVERIFY(control.GetCurrentQuestion());
    control.setResponse(1, u"1,5"_s);
    control.setResponse(2, u"caf\u00e9"_s);
    control.setRT(1, u"640"_s);
    control.setRT(2, u"7,5"_s);
    control.setSkipTo(QString());
    QVERIFY(control.WrapUp());
    QCOMPARE(control.SkipTo(), u"none"_s);
    QVERIFY(!control.Timer1()->isActive());
    const QList<Receiver::Message> messages = receiver.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).code, 3u);
    QCOMPARE(messages.at(0).key, QByteArray("0123456789abcdef0123456789abcdef"));
    QCOMPARE(messages.at(0).data, QByteArray("15,caf\xe9,640,75,none\0", 20));

    // Too long for the runner's buffer: refused here, with a message.
    control.setResponse(1, QString(10000, u'x'));
    QVERIFY(!control.WrapUp());
    QCOMPARE(receiver.messages().size(), 1);
    QCOMPARE(m_dialogs.shown().size(), 1);
}

void TestSVC::missingItemFileIsReportedAndNothingIsSent()
{
    saveSetting(u"customPath"_s, m_dir.filePath(u"item"_s) + u'\\');
    Receiver receiver;
    Vornik::SVC control;
    QVERIFY(!control.GetCurrentQuestion());
    QCOMPARE(m_dialogs.prompts(), QStringList{u"Can not find "_s + m_dir.filePath(u"item"_s) +
                                              u"\\\\current_question.txt for the current custom item type."_s});
    QTest::qWait(50);
    QVERIFY(receiver.messages().isEmpty());
}

void TestSVC::sizeAndFonts()
{
    handOver();
    platform::ManualClock clock(5000);
    platform::ScopedClock scoped(&clock);
    Vornik::SVC control;
    control.show();
    control.resize(300, 10);
    QTRY_COMPARE(control.size(), QSize(42, 42));
    QVERIFY(control.GetCurrentQuestion());
    clock.advance(1234);
    QCOMPARE(control.ElapsedTime(), 1234);
    QCOMPARE(control.TimeNow(), 6234);
    QFont font = control.QuesFont();
    QCOMPARE(font.family(), u"Arial"_s);
    QVERIFY(font.bold());
    QCOMPARE(font.pointSize(), 10);
    font.setBold(false);
    QVERIFY(control.QuesFont().bold());
    QVERIFY(control.InputFont().italic());
    QVERIFY(!control.WhoIsYourDaddy().isEmpty());
}

QTEST_MAIN(TestSVC)
#include "tst_svc.moc"
