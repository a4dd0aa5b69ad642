#include "utilities/calibratejoystick/fOnLine.h"

#include "platform/DialogService.h"
#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace trimvale {

namespace {

const QString kTitle = QStringLiteral("Project1");

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QTimer *makeTimer(QObject *parent, const char *name)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(100);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// A box's text as a whole number above 0 (what Val() of a typed integer gives).
bool wholeAbove0(const QString &text, double &value)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number <= 0)
        return false;
    value = double(number);
    return true;
}

} // namespace

fOnLine::fOnLine(const QString &folder, Reader readX, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_folder(folder), m_readX(std::move(readX))
{
    setObjectName(QStringLiteral("fOnLine"));
    setWindowTitle(QStringLiteral(" Sorvanta JoyStick Calibration"));

    m_cmdSetLeft = makeButton(this, "cmdSetLeft", QStringLiteral("Set Left Value"));
    m_cmdSetRight = makeButton(this, "cmdSetRight", QStringLiteral("Set Right Value"));
    m_cmdTest = makeButton(this, "cmdTest", QStringLiteral("Test"));
    m_cmdSave = makeButton(this, "cmdSave", QStringLiteral("Save"));
    auto *label2 = new QLabel(QStringLiteral("Left Value:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("Right Value:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_txtLeft = new QLineEdit(this);
    m_txtLeft->setObjectName(QStringLiteral("txtLeft"));
    m_txtRight = new QLineEdit(this);
    m_txtRight->setObjectName(QStringLiteral("txtRight"));
    m_slider1 = new QSlider(Qt::Horizontal, this);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    m_slider1->setRange(0, 1000);
    m_slider1->setTickInterval(100);
    m_slider1->setTickPosition(QSlider::TicksBelow);
    m_label1 =
        new QLabel(QStringLiteral("Start setting the range of the joystick by clicking 'Set-Left Value.' "), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_timerLeft = makeTimer(this, "timerLeft");
    m_timerRight = makeTimer(this, "timerRight");
    m_timerTest = makeTimer(this, "timerTest");

    auto *boxes = new QGridLayout;
    boxes->addWidget(label2, 0, 0);
    boxes->addWidget(m_txtLeft, 0, 1);
    boxes->addWidget(label3, 0, 2);
    boxes->addWidget(m_txtRight, 0, 3);
    boxes->addWidget(m_cmdSetLeft, 1, 0, 1, 2);
    boxes->addWidget(m_cmdSetRight, 1, 2, 1, 2);
    boxes->addWidget(m_cmdTest, 2, 0, 1, 2);
    boxes->addWidget(m_cmdSave, 2, 2, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addLayout(boxes);
    layout->addWidget(m_slider1);
    setFixedWidth(480);

    connect(m_cmdSetLeft, &QPushButton::clicked, this, &fOnLine::cmdSetLeft_Click);
    connect(m_cmdSetRight, &QPushButton::clicked, this, &fOnLine::cmdSetRight_Click);
    connect(m_cmdTest, &QPushButton::clicked, this, &fOnLine::cmdTest_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &fOnLine::cmdSave_Click);
    connect(m_timerLeft, &QTimer::timeout, this, &fOnLine::timerLeft_Timer);
    connect(m_timerRight, &QTimer::timeout, this, &fOnLine::timerRight_Timer);
    connect(m_timerTest, &QTimer::timeout, this, &fOnLine::timerTest_Timer);
}

QString fOnLine::settingsPath() const
{
    return m_folder + u"/settings.txt";
}

bool fOnLine::Load(bool joystickPresent)
{
    QFile file(settingsPath());
    if (file.open(QIODevice::ReadOnly)) {
        const QString line = platform::TextCodec::decode(file.readLine()).trimmed();
        const QStringList values = line.split(u',');
        if (values.size() >= 2) {
            m_txtLeft->setText(values.at(0).trimmed());
            m_txtRight->setText(values.at(1).trimmed());
        }
    }
    m_slider1->setValue(
        int(runner::engine::NumberRules::RoundHalfEven((m_slider1->maximum() - m_slider1->minimum()) / 2.0)));
    m_slider1->setEnabled(false);
    if (!joystickPresent) {
        platform::MsgBox(QStringLiteral("Couldn't detect the joystick"), platform::Msg::OkOnly, kTitle);
        return false;
    }
    readJoystick();
    m_left = m_right = m_x;
    return true;
}

std::optional<int> fOnLine::sliderValue(double x, double left, double right, int minimum, int maximum)
{
    if (right == left)
        return std::nullopt;
    const double value = runner::engine::NumberRules::RoundHalfEven((x - left) / (right - left) * (maximum - minimum));
    // A joystick beyond the calibrated range pins the slider at its end.
    return int(std::clamp(value, double(minimum), double(maximum)));
}

void fOnLine::readJoystick()
{
    if (const auto x = m_readX ? m_readX() : std::nullopt)
        m_x = *x;
}

void fOnLine::cmdSetLeft_Click()
{
    m_label1->setText(QStringLiteral(
        "Move joystick to your desired 'far-left' position a few times. After that, click 'Set Right Value.'"));
    m_slider1->setEnabled(false);
    m_left = m_x;
    m_timerTest->stop();
    m_timerRight->stop();
    m_timerLeft->start();
}

void fOnLine::cmdSetRight_Click()
{
    m_label1->setText(
        QStringLiteral("Move joystick to your desired 'far-right' position a few times. After that, click 'Test.'"));
    m_slider1->setEnabled(false);
    m_right = m_x;
    m_timerTest->stop();
    m_timerLeft->start();
    m_timerRight->start();
}

void fOnLine::timerLeft_Timer()
{
    readJoystick();
    if (m_x < m_left) {
        m_left = m_x;
        m_txtLeft->setText(QString::number(m_left));
    }
}

void fOnLine::timerRight_Timer()
{
    readJoystick();
    if (m_x > m_right) {
        m_right = m_x;
        m_txtRight->setText(QString::number(m_right));
    }
}

bool fOnLine::boxesHoldRange(double &left, double &right) const
{
    if (wholeAbove0(m_txtLeft->text(), left) && wholeAbove0(m_txtRight->text(), right))
        return true;
    platform::MsgBox(QStringLiteral("Both Left and Right Values must be set to integer values greater than 0"),
                     platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Set Values First"));
    return false;
}

void fOnLine::cmdTest_Click()
{
    double left = 0;
    double right = 0;
    if (!boxesHoldRange(left, right))
        return;
    if (left == right) {
        platform::MsgBox(QStringLiteral("The Left and Right Values must differ: set the range again."),
                         platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Set Values First"));
        return;
    }
    m_left = std::int64_t(left);
    m_right = std::int64_t(right);
    m_label1->setText(QStringLiteral(
        "Move joystick left and right to test its range on the slider. Set values again, or click 'Save.'"));
    m_slider1->setEnabled(true);
    m_timerRight->stop();
    m_timerLeft->stop();
    m_timerTest->start();
    m_slider1->setRange(0, 1000);
}

void fOnLine::timerTest_Timer()
{
    readJoystick();
    if (const auto value =
            sliderValue(m_x, double(m_left), double(m_right), m_slider1->minimum(), m_slider1->maximum()))
        m_slider1->setValue(*value);
}

void fOnLine::cmdSave_Click()
{
    double left = 0;
    double right = 0;
    // The runner divides by the saved range, so only a usable one is written.
    if (!boxesHoldRange(left, right))
        return;
    QSaveFile file(settingsPath());
    const QByteArray line =
        platform::TextCodec::encode(m_txtLeft->text().trimmed() + u',' + m_txtRight->text().trimmed() + u"\r\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.commit()) {
        platform::MsgBox(u"The calibration could not be saved to " + settingsPath() + u": " + file.errorString(),
                         platform::Msg::OkOnly | platform::Msg::Exclamation, kTitle);
    }
}

} // namespace trimvale
