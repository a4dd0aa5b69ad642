// The on-line rating window with SDL's virtual joystick, read by the
// platform layer as it reads a real device.
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Joystick.h"
#include "platform/PathHelper.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/testing/RecordingSessionHooks.h"
#include "runner/items/measure/JoystickCalibration.h"
#include "runner/items/measure/fOnLine.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>

using namespace runner::engine;
using namespace runner::items;

class TestOnLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sliderValue_data();
    void sliderValue();
    void ratingLine();
    void closedInTheFirstHalfSecond();
    void scaleWithoutTwoPoints_data();
    void scaleWithoutTwoPoints();
    void equalCalibrationLeavesTheKeys();
    void calibrationLine_data();
    void calibrationLine();

private:
    void moveTo(std::uint32_t x);
    void calibrate(const QByteArray &line);
    QString ratingFile() const { return m_data.filePath(QStringLiteral("data/mood_online.csv")); }
    QByteArray fileText() const;

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    SDL_Joystick *m_virtual = nullptr;
    RecordingSessionHooks m_hooks;
    platform::ManualClock m_clock{50000};
    platform::ScriptedDialogService m_dialogs;
};

void TestOnLine::initTestCase()
{
    QVERIFY(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    QVERIFY2(index == 0, "the virtual joystick must be joystick 0 (no other device on a test machine)");
    m_virtual = SDL_JoystickOpen(index);
    QVERIFY(m_virtual);
    platform::PathHelper::setProgramFolder(m_program.path());
    QDir(m_program.path()).mkpath(QStringLiteral("utilities/calibratejoystick"));
    QDir(m_data.path()).mkpath(QStringLiteral("data"));
    SessionHooks::setInstance(&m_hooks);
    platform::Clock::setInstance(&m_clock);
    platform::DialogService::setInstance(&m_dialogs);
}

void TestOnLine::cleanupTestCase()
{
    platform::DialogService::setInstance(nullptr);
    platform::Clock::setInstance(nullptr);
    SessionHooks::setInstance(nullptr);
    platform::PathHelper::setProgramFolder({});
    platform::Joystick::release();
}

void TestOnLine::init()
{
    Session() = SessionState();
    SessionState &s = Session();
    s.Identity.DataRoot = m_data.path();
    s.Identity.SubjectId = QStringLiteral("12");
    s.Identity.ConditionCode = QStringLiteral("2");
    ItemRecord rating;
    rating.Type = QStringLiteral("on-line rating");
    rating.VarName = QStringLiteral("mood");
    rating.ParVal = QStringLiteral("7");
    for (int i = 1; i <= 12; ++i)
        rating.PL[size_t(i)] = QString::number(i);
    s.ItemTable = {ItemRecord(), rating};
    s.CurrentItem = 1;
    s.ItemPosition = 1;
    QFile::remove(ratingFile());
    calibrate("1000,64000\r\n");
    m_hooks.calls.clear();
    m_dialogs.clear();
}

void TestOnLine::cleanup()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOnLine::moveTo(std::uint32_t x)
{
    QVERIFY(SDL_JoystickSetVirtualAxis(m_virtual, 0, Sint16(std::int32_t(x) - 32768)) == 0);
}

void TestOnLine::calibrate(const QByteArray &line)
{
    QFile file(m_program.filePath(QStringLiteral("utilities/calibratejoystick/settings.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line);
}

QByteArray TestOnLine::fileText() const
{
    QFile file(ratingFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestOnLine::sliderValue_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<int>("expected"); // -1: refused
    QTest::newRow("calibrated middle") << 32500.0 << 1000.0 << 64000.0 << 300;
    QTest::newRow("left end") << 1000.0 << 1000.0 << 64000.0 << 0;
    QTest::newRow("beyond the right end") << 65000.0 << 1000.0 << 64000.0 << -1;
    QTest::newRow("left equal to right") << 500.0 << 500.0 << 500.0 << -1;
}

void TestOnLine::sliderValue()
{
    QFETCH(double, x);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(int, expected);
    const std::optional<int> value = fOnLine::SliderValue(x, left, right, 0, 600);
    QCOMPARE(value.value_or(-1), expected);
}

void TestOnLine::ratingLine()
{
    moveTo(32500);
    QPointer<fOnLine> window = new fOnLine;
    window->Load();
    QCOMPARE(Session().OnLineRatingActive, qint16(-1));
    QCOMPARE(Session().OnLineRatingCloseAt, qint16(3));
    QCOMPARE(m_hooks.count(QStringLiteral("NextQuestion")), 1);
    QCOMPARE(window->Slider1()->maximum(), 600);
    QCOMPARE(window->lSR(7)->text(), QStringLiteral("7"));
    QVERIFY(window->lSR(7)->isVisible() && !window->lSR(8)->isVisible());
    // Second 1: the joystick at 32500 on the calibrated range, slider 300.
    m_clock.advance(1000);
    QTRY_COMPARE(window->Slider1()->value(), 300);
    QTest::qWait(250);
    // Second 2: slider 353.
    moveTo(38065);
    m_clock.advance(1000);
    QTRY_COMPARE(window->Slider1()->value(), 353);
    QTest::qWait(250);
    // The sampling is held up through second 3, and the window closes.
    m_clock.advance(1200);
    window->Unload();
    const QByteArray line = fileText();
    QVERIFY2(line.startsWith("12,2,'") && line.endsWith("',1,7,3,4.00,4.53,-1\r\n"), line.constData());
    QCOMPARE(line.count('\n'), 1);
}

void TestOnLine::closedInTheFirstHalfSecond()
{
    moveTo(32500);
    QPointer<fOnLine> window = new fOnLine;
    window->Load();
    m_clock.advance(300);
    QTest::qWait(250);
    window->Unload();
    const QByteArray line = fileText();
    QVERIFY2(line.endsWith("',1,7,0,\r\n"), line.constData());
}

void TestOnLine::scaleWithoutTwoPoints_data()
{
    QTest::addColumn<QString>("parVal");
    QTest::addColumn<QString>("message");
    QTest::newRow("no value") << QStringLiteral("?")
                              << QStringLiteral("The on-ling rating item has no parameter value.");
    QTest::newRow("one point") << QStringLiteral("1")
                               << QStringLiteral("The on-line rating item needs at least 2 scale points.");
}

void TestOnLine::scaleWithoutTwoPoints()
{
    QFETCH(QString, parVal);
    QFETCH(QString, message);
    Session().ItemTable[1].ParVal = parVal;
    Session().ItemTable[1].Skip[3] = QStringLiteral("later");
    Session().ChosenPoint = 3;
    QPointer<fOnLine> window = new fOnLine;
    window->Load();
    QCOMPARE(m_dialogs.prompts().size(), 1);
    QVERIFY2(m_dialogs.prompts().first().startsWith(message), qPrintable(m_dialogs.prompts().first()));
    QCOMPARE(Session().SkipTarget, QStringLiteral("later"));
    QCOMPARE(m_hooks.count(QStringLiteral("NextQuestion")), 1);
    QVERIFY(!window || window->isHidden());
    QVERIFY2(fileText().endsWith("',0,0,0,\r\n"), fileText().constData());
}

void TestOnLine::equalCalibrationLeavesTheKeys()
{
    calibrate("5000,5000\r\n");
    moveTo(60000);
    QPointer<fOnLine> window = new fOnLine;
    window->Load();
    QCOMPARE(m_dialogs.prompts().size(), 1);
    QVERIFY(m_dialogs.prompts().first().startsWith(u"The joystick calibration gives the same value"));
    QCOMPARE(window->Slider1()->value(), 300);
    // The keys reach the rating from whichever window has them; others pass.
    QWidget item;
    item.show();
    QTest::keyClick(&item, Qt::Key_Right);
    QTest::keyClick(&item, Qt::Key_Right);
    QTest::keyClick(&item, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(window->Slider1()->value(), 320);
    QTest::qWait(250);
    QCOMPARE(window->Slider1()->value(), 320); // the joystick does not move it
    window->Unload();
}

// Trimvale's first line as the rating reads it. Trimvale saves any whole
// number its boxes hold: one beyond 32 bits is no calibration (the defaults
// stay), never a position that wrapped around.
void TestOnLine::calibrationLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("as saved") << QByteArray("1200,64000\r\n") << true << 1200 << 64000;
    QTest::newRow("blanks and decimals") << QByteArray(" 12.7 , 40000.2 ") << true << 12 << 40000;
    QTest::newRow("one field") << QByteArray("1200\r\n") << false << 0 << 0;
    QTest::newRow("right beyond 32 bits") << QByteArray("12000,99999999999\r\n") << false << 0 << 0;
    QTest::newRow("left beyond 32 bits") << QByteArray("-5e30,7\r\n") << false << 0 << 0;
    QTest::newRow("beyond a double's range") << QByteArray("1e999,7\r\n") << false << 0 << 0;
}

void TestOnLine::calibrationLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    QFETCH(int, left);
    QFETCH(int, right);
    qint32 l = 0;
    qint32 r = 0;
    QCOMPARE(JoystickCalibration::parse(line, l, r), read);
    QCOMPARE(l, left);
    QCOMPARE(r, right);
}

QTEST_MAIN(TestOnLine)
#include "tst_online.moc"
