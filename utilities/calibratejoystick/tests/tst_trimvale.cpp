#include "platform/DialogService.h"
#include "platform/Joystick.h"
#include "platform/testing/ScriptedDialogService.h"
#include "utilities/calibratejoystick/fOnLine.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>

using namespace trimvale;

// The calibration driven through SDL's virtual joystick, which the platform
// layer reads as it reads a real device.
class TestTrimvale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sliderValue_data();
    void sliderValue();
    void setLeftRightTestAndSave();
    void fileFillsBoxesAndTestRunsAtOnce();
    void saveRefusesBoxesWithoutRange();
    void equalValuesGiveMessage();
    void noJoystickEndsProgram();

private:
    void moveTo(std::uint32_t x);
    std::unique_ptr<fOnLine> openWindow();

    QTemporaryDir m_dir;
    SDL_Joystick *m_virtual = nullptr;
};

void TestTrimvale::initTestCase()
{
    QVERIFY(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    QVERIFY2(index == 0, "the virtual joystick must be joystick 0 (no other device on a test machine)");
    m_virtual = SDL_JoystickOpen(index);
    QVERIFY(m_virtual);
}

void TestTrimvale::cleanupTestCase()
{
    platform::Joystick::release();
}

void TestTrimvale::moveTo(std::uint32_t x)
{
    QVERIFY(SDL_JoystickSetVirtualAxis(m_virtual, 0, Sint16(std::int32_t(x) - 32768)) == 0);
}

std::unique_ptr<fOnLine> TestTrimvale::openWindow()
{
    auto window = std::make_unique<fOnLine>(m_dir.path(), [] { return platform::Joystick::readX(0); });
    if (!window->Load(platform::Joystick::detect(0)))
        return nullptr;
    window->show();
    return window;
}

void TestTrimvale::sliderValue_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("expected");
    QTest::newRow("middle") << 2000.0 << 500;
    QTest::newRow("left") << 1000.0 << 0;
    QTest::newRow("right") << 3000.0 << 1000;
    QTest::newRow("beyond left stays on the slider") << 200.0 << 0;
    QTest::newRow("beyond right stays on the slider") << 9000.0 << 1000;
}

void TestTrimvale::sliderValue()
{
    QFETCH(double, x);
    QFETCH(int, expected);
    QCOMPARE(fOnLine::sliderValue(x, 1000, 3000, 0, 1000), std::optional<int>(expected));
    QCOMPARE(fOnLine::sliderValue(x, 1500, 1500, 0, 1000), std::nullopt);
}

void TestTrimvale::setLeftRightTestAndSave()
{
    QFile::remove(m_dir.filePath(QStringLiteral("settings.txt")));
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    moveTo(2000);
    auto window = openWindow();
    QVERIFY(window);
    auto *left = window->findChild<QLineEdit *>(QStringLiteral("txtLeft"));
    auto *right = window->findChild<QLineEdit *>(QStringLiteral("txtRight"));
    auto *slider = window->findChild<QSlider *>(QStringLiteral("Slider1"));
    QCOMPARE(slider->value(), 500);
    QVERIFY(!slider->isEnabled());

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdSetLeft")), Qt::LeftButton);
    moveTo(1000);
    QTRY_COMPARE(left->text(), QStringLiteral("1000"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdSetRight")), Qt::LeftButton);
    moveTo(3000);
    QTRY_COMPARE(right->text(), QStringLiteral("3000"));
    QCOMPARE(left->text(), QStringLiteral("1000"));

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QVERIFY(slider->isEnabled());
    moveTo(2000);
    QTRY_COMPARE(slider->value(), 500);
    moveTo(3000);
    QTRY_COMPARE(slider->value(), 1000);

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QFile file(window->settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1000,3000\r\n"));
    QVERIFY(dialogs.shown().isEmpty());
}

void TestTrimvale::fileFillsBoxesAndTestRunsAtOnce()
{
    QFile file(m_dir.filePath(QStringLiteral("settings.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1000,3000\r\n");
    file.close();
    moveTo(1500);
    auto window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("txtLeft"))->text(), QStringLiteral("1000"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("txtRight"))->text(), QStringLiteral("3000"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QTRY_COMPARE(window->findChild<QSlider *>(QStringLiteral("Slider1"))->value(), 250);
}

void TestTrimvale::saveRefusesBoxesWithoutRange()
{
    QFile::remove(m_dir.filePath(QStringLiteral("settings.txt")));
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    auto window = openWindow();
    QVERIFY(window);
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtLeft")), QStringLiteral("12.5"));
    for (const char *button : {"cmdSave", "cmdTest"})
        QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    QCOMPARE(dialogs.prompts(),
             QStringList(2, QStringLiteral("Both Left and Right Values must be set to integer values greater than 0")));
    QCOMPARE(dialogs.shown().first().title, QStringLiteral("Set Values First"));
    QVERIFY(!QFile::exists(window->settingsPath()));
    QVERIFY(!window->findChild<QSlider *>(QStringLiteral("Slider1"))->isEnabled());
}

void TestTrimvale::equalValuesGiveMessage()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    auto window = openWindow();
    QVERIFY(window);
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtLeft")), QStringLiteral("2000"));
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("txtRight")), QStringLiteral("2000"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdTest")), Qt::LeftButton);
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(!window->findChild<QSlider *>(QStringLiteral("Slider1"))->isEnabled());
}

void TestTrimvale::noJoystickEndsProgram()
{
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    fOnLine window(m_dir.path(), [] { return std::optional<std::uint32_t>(); });
    QVERIFY(!window.Load(false));
    QCOMPARE(dialogs.prompts(), QStringList{QStringLiteral("Couldn't detect the joystick")});
    QCOMPARE(dialogs.shown().first().title, QStringLiteral("Project1"));
}

QTEST_MAIN(TestTrimvale)
#include "tst_trimvale.moc"
