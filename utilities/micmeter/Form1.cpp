#include "utilities/micmeter/Form1.h"

#include "platform/CaptureMixer.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QAudioDevice>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tonnary {

namespace {

const QString kApplication = QStringLiteral("Tachyra");
const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("MicSensitivity");
const QString kMonitor = QStringLiteral("Monitor");
const QString kTestRT = QStringLiteral("Test RT");
const QString kStop = QStringLiteral("Stop");

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void noInputDetected()
{
    platform::MsgBox(QStringLiteral("No microphone input was detected.  Make sure your microphone is plugged in."),
                     platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("No Input Detected"));
}

} // namespace

Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tachyra VoxTime Sound Check"));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    setFont(font);

    auto *central = new QWidget(this);
    m_cbMonitor = makeButton(central, "cbMonitor", kMonitor);
    m_cbTestRT = makeButton(central, "cbTestRT", kTestRT);
    m_cbSave = makeButton(central, "cbSave", QStringLiteral("Save"));
    m_cbSave->setEnabled(false);
    m_lSensitivity = new QLabel(QStringLiteral("Sensitivity"), central);
    m_lSensitivity->setObjectName(QStringLiteral("lSensitivity"));
    m_lSensitivity->setAlignment(Qt::AlignCenter);
    m_slider1 = new QSlider(Qt::Horizontal, central);
    m_slider1->setObjectName(QStringLiteral("Slider1"));
    m_slider1->setRange(1, 128);
    m_shape2 = new QFrame(central);
    m_shape2->setObjectName(QStringLiteral("Shape2"));
    m_shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid grey; background: lightgrey; }"));
    m_shape2->setFixedSize(320, 24);
    m_shape1 = new QFrame(m_shape2);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid navy; background: navy; }"));
    m_shape1->setGeometry(0, 0, 320, 24);
    m_lMicLevel = new QLabel(QStringLiteral("Microphone Level"), central);
    m_lMicLevel->setObjectName(QStringLiteral("lMicLevel"));
    m_lMicLevel->setAlignment(Qt::AlignCenter);
    setGrey(m_lMicLevel, true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cbMonitor);
    buttons->addWidget(m_cbTestRT);
    buttons->addWidget(m_cbSave);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(m_lSensitivity);
    layout->addWidget(m_slider1);
    layout->addWidget(m_shape2, 0, Qt::AlignHCenter);
    layout->addWidget(m_lMicLevel);
    setCentralWidget(central);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("Sound Tools"));
    tools->setObjectName(QStringLiteral("mTools"));
    auto addItem = [&](const char *name, const QString &caption, void (Form1::*slot)()) {
        QAction *action = tools->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addItem("mRec", QStringLiteral("Check Recording"), &Form1::mRec_Click);
    addItem("mLevels", QStringLiteral("Check Sound Levels"), &Form1::mLevels_Click);
    addItem("mDX", QStringLiteral("DirectX Sound Diagnostics"), &Form1::mDX_Click);
    tools->addSeparator();
    // Exit closes the window as its close box does, so an unsaved threshold
    // is asked about and the capture released.
    QAction *exit = tools->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_poll = new QTimer(this);
    m_poll->setObjectName(QStringLiteral("poll"));
    m_poll->setInterval(1);
    m_poll->setTimerType(Qt::PreciseTimer);
    connect(m_poll, &QTimer::timeout, this, &Form1::poll);
    connect(m_cbMonitor, &QPushButton::clicked, this, &Form1::cbMonitor_Click);
    connect(m_cbTestRT, &QPushButton::clicked, this, &Form1::cbTestRT_Click);
    connect(m_cbSave, &QPushButton::clicked, this, &Form1::cbSave_Click);
    connect(m_slider1, &QSlider::valueChanged, this, &Form1::Slider1_Change);
}

Form1::~Form1()
{
    endRun();
    m_sound.ReleaseSound();
}

int Form1::StoredSensitivity()
{
    bool ok = false;
    const int value =
        platform::SettingsStore::GetSetting(kApplication, kSection, kKey, QStringLiteral("2")).trimmed().toInt(&ok);
    return ok ? qint16(value) : 2;
}

int Form1::barWidth(int level, int fullWidth)
{
    if (level <= 0)
        return 0;
    return int(std::lround(double(level) / 128.0 * fullWidth));
}

void Form1::Load()
{
    if (const int error = platform::CaptureMixer::prepareMicrophone())
        platform::MsgBox(QString::number(error), platform::Msg::OkOnly, QStringLiteral("Project1"));
    m_sensitivity = StoredSensitivity();
    m_fullBarWidth = m_shape1->width();
    m_shape1->resize(0, m_shape1->height());
    m_sound.InitSound();
    // A stored value outside the slider's range takes the nearest end.
    m_slider1->setValue(std::clamp(m_sensitivity, m_slider1->minimum(), m_slider1->maximum()));
    m_sensitivity = m_slider1->value();
    m_cbSave->setEnabled(false);
    m_changed = false;
}

void Form1::Slider1_Change(int value)
{
    m_cbSave->setEnabled(true);
    m_changed = true;
    m_lSensitivity->setText(u"RT Sensitivity = " + QString::number(value));
    m_sensitivity = value;
}

void Form1::cbSave_Click()
{
    if (!platform::SettingsStore::SaveSetting(kApplication, kSection, kKey, QString::number(m_sensitivity))) {
        platform::MsgBox(QStringLiteral("The sensitivity could not be saved: the settings file cannot be written."),
                         platform::Msg::OkOnly | platform::Msg::Exclamation, QStringLiteral("Project1"));
        return;
    }
    m_cbSave->setEnabled(false);
    m_changed = false;
}

void Form1::setGrey(QLabel *label, bool grey)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, grey ? Qt::gray : Qt::black);
    label->setPalette(palette);
}

void Form1::cbMonitor_Click()
{
    if (m_cbMonitor->text() == kMonitor) {
        m_inputSeen = false;
        setGrey(m_lMicLevel, false);
        m_cbTestRT->setEnabled(false);
        m_cbSave->setEnabled(false);
        m_cbMonitor->setText(kStop);
        if (!m_sound.StartCapture()) {
            m_cbMonitor->setText(kMonitor);
            m_cbTestRT->setEnabled(true);
            m_cbSave->setEnabled(m_changed);
            setGrey(m_lMicLevel, true);
            return;
        }
        m_run = Run::Monitoring;
        m_poll->start();
        return;
    }
    m_cbMonitor->setText(kMonitor);
    m_cbTestRT->setEnabled(true);
    m_cbSave->setEnabled(m_changed);
    m_shape1->resize(5, m_shape1->height());
    setGrey(m_lMicLevel, true);
}

void Form1::cbTestRT_Click()
{
    m_inputSeen = false;
    if (m_cbTestRT->text() == kTestRT) {
        m_cbMonitor->setEnabled(false);
        m_cbTestRT->setText(kStop);
        m_slider1->setEnabled(false);
        m_cbSave->setEnabled(false);
        m_shape1->hide();
        setGrey(m_lMicLevel, true);
        setGrey(m_lSensitivity, true);
        if (!m_sound.StartCapture()) {
            finishTest();
            return;
        }
        m_stopwatch.Start();
        m_run = Run::PreWait;
        m_poll->start();
        return;
    }
    m_cbTestRT->setText(kTestRT);
    m_cbTestRT->setEnabled(true);
    m_cbSave->setEnabled(m_changed);
}

void Form1::poll()
{
    switch (m_run) {
    case Run::Idle:
        m_poll->stop();
        return;
    case Run::Monitoring:
        if (m_cbMonitor->text() == kMonitor) {
            finishMonitor();
            return;
        }
        m_level = m_sound.GetInputLevel();
        if (m_level <= 0) {
            m_shape1->resize(0, m_shape1->height());
        } else {
            m_inputSeen = true;
            m_shape1->resize(barWidth(m_level, m_fullBarWidth), m_shape1->height());
        }
        return;
    case Run::PreWait:
        // The first 100 ms hold the click's own noise.
        if (m_stopwatch.Elapsed() > 100) {
            m_stopwatch.StopNow();
            m_stopwatch.Start();
            m_run = Run::Measuring;
        }
        return;
    case Run::Measuring:
        m_level = m_sound.GetInputLevel();
        if (m_level > 0)
            m_inputSeen = true;
        if (m_cbTestRT->text() == kTestRT || m_level >= m_sensitivity) {
            m_stopwatch.StopNow();
            m_sound.StopCapture();
            endRun();
            if (m_inputSeen)
                platform::MsgBox(u"RT = " + QString::number(m_stopwatch.Result()) + u"ms ",
                                 platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Reaction Time"));
            else
                noInputDetected();
            finishTest();
        }
        return;
    }
}

void Form1::endRun()
{
    m_run = Run::Idle;
    m_poll->stop();
}

void Form1::finishMonitor()
{
    endRun();
    m_sound.StopCapture();
    if (!m_inputSeen)
        noInputDetected();
}

void Form1::finishTest()
{
    m_cbTestRT->setText(kTestRT);
    m_cbTestRT->setEnabled(true);
    m_cbSave->setEnabled(m_changed);
    m_cbMonitor->setEnabled(true);
    m_slider1->setEnabled(true);
    m_shape1->show();
    setGrey(m_lMicLevel, false);
    setGrey(m_lSensitivity, false);
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_changed && platform::MsgBox(QStringLiteral("Do you want to save the change in sensitivity?"),
                                      platform::Msg::YesNo | platform::Msg::Question,
                                      QStringLiteral("Save Changes?")) == platform::Msg::Yes)
        cbSave_Click();
    endRun();
    m_sound.ReleaseSound();
    event->accept();
}

void Form1::startTool(const QStringList &candidates, const QString &hint, const QString &title)
{
    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    for (const QString &name : candidates) {
        const QString program = launcher.findProgram(name);
        if (program.isEmpty())
            continue;
        if (!launcher.start(program, {})) {
            platform::MsgBox(name + u" could not be started.", platform::Msg::OkOnly | platform::Msg::Exclamation,
                             title);
            return;
        }
        platform::MsgBox(hint, platform::Msg::OkOnly | platform::Msg::Information, title);
        return;
    }
    platform::MsgBox(u"No sound tool for this check is installed on this computer (looked for " +
                         candidates.join(QStringLiteral(", ")) + u").",
                     platform::Msg::OkOnly | platform::Msg::Information, title);
}

void Form1::mRec_Click()
{
    startTool({QStringLiteral("gnome-sound-recorder"), QStringLiteral("audacity")},
              QStringLiteral("Click the record button and speak into your microphone.  Then click the play button "
                             "to verify the sound was recorded"),
              QStringLiteral("Check Recording"));
}

void Form1::mLevels_Click()
{
    startTool({QStringLiteral("pavucontrol"), QStringLiteral("gnome-control-center")},
              QStringLiteral("To check the sound levels for recording, open the recording (input) settings.") +
                  u"\r\n" +
                  QStringLiteral("Make sure the microphone is selected and that the level is turned up.  You may "
                                 "also turn on the 'mic boost' if it is available."),
              QStringLiteral("Check Sound Levels"));
}

void Form1::mDX_Click()
{
    QStringList lines;
    const auto describe = [&lines](const QString &heading, const QList<QAudioDevice> &devices,
                                   const QAudioDevice &preferred) {
        lines << heading;
        if (devices.isEmpty())
            lines << QStringLiteral("  (none)");
        for (const QAudioDevice &device : devices)
            lines << (u"  " + device.description() + (device.id() == preferred.id() ? u" (default)" : u""));
    };
    describe(QStringLiteral("Sound input devices:"), QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput());
    describe(QStringLiteral("Sound output devices:"), QMediaDevices::audioOutputs(),
             QMediaDevices::defaultAudioOutput());
    platform::MsgBox(lines.join(u'\n'), platform::Msg::OkOnly | platform::Msg::Information | platform::Msg::SystemModal,
                     QStringLiteral("DirectX Sound Diagnostics"));
}

} // namespace tonnary
