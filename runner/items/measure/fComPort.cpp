#include "runner/items/measure/fComPort.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/TextFunctions.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QTimer>

namespace runner::items {

Q_LOGGING_CATEGORY(lcComPort, "sorvanta.serial")

namespace {

// A code split over two reads ("1" then "2") is one code: digits wait this
// long for more before they are taken.
constexpr int kCodeGapMs = 15;

QSerialPort::Parity parityOf(QChar parity)
{
    switch (parity.unicode()) {
    case u'E':
        return QSerialPort::EvenParity;
    case u'O':
        return QSerialPort::OddParity;
    case u'M':
        return QSerialPort::MarkParity;
    case u'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsOf(double bits)
{
    if (bits == 2)
        return QSerialPort::TwoStop;
    if (bits == 1.5)
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

QString markerLine(const QString &mark)
{
    SessionState &s = Session();
    const ItemRecord *record = FrameworkSession::currentRecord();
    const QString variable = record ? record->VarName : QString();
    const qint64 sinceOnset = qint64(platform::timeGetTime()) - qint64(s.ItemOnsetTime);
    return mark + u',' + s.Identity.subject().csvField() + u',' + CsvField(variable) + u',' +
           QString::number(sinceOnset) + u'\n';
}

} // namespace

fComPort::fComPort(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("fComPort"));
    m_gap = new QTimer(this);
    m_gap->setSingleShot(true);
    m_gap->setTimerType(Qt::PreciseTimer);
    m_gap->setInterval(kCodeGapMs);
    connect(m_gap, &QTimer::timeout, this, &fComPort::takeInput);
}

fComPort::~fComPort()
{
    if (m_port)
        m_port->close();
}

QString fComPort::DeviceOf(int portNumber)
{
    const QString configured = platform::SettingsStore::GetSetting(
        QStringLiteral("Sorvanta"), QStringLiteral("Serial Ports"), u"COM" + QString::number(portNumber));
    if (!configured.trimmed().isEmpty())
        return configured.trimmed();
    return u"/dev/ttyS" + QString::number(std::max(0, portNumber - 1));
}

bool fComPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

void fComPort::Load(const QString &experimentFolder)
{
    m_failureShown = false;
    QStringList lines;
    const QString path = experimentFolder + u"/comport.txt";
    if (!platform::TextCodec::readLines(path, lines))
        qCWarning(lcComPort) << "comport.txt could not be read:" << path;
    const QString text = lines.join(u'\n');
    if (!isOpen() || text != m_configText) {
        m_configText = text;
        m_config = ComPortConfig::parse(lines);
        if (m_port) {
            m_port->close();
            m_port->deleteLater();
        }
        m_port = new QSerialPort(this);
        m_port->setPortName(DeviceOf(m_config.portNumber()));
        connect(m_port, &QSerialPort::readyRead, this, &fComPort::readPort);
        if (m_port->open(QIODevice::ReadWrite)) {
            ComPortConfig::Line line;
            if (ComPortConfig::parseSettings(m_config.settings(), line)) {
                m_port->setBaudRate(line.baud);
                m_port->setParity(parityOf(line.parity));
                m_port->setDataBits(QSerialPort::DataBits(std::clamp(line.dataBits, 5, 8)));
                m_port->setStopBits(stopBitsOf(line.stopBits));
            }
            m_port->setRequestToSend(true);
        } else {
            qCWarning(lcComPort) << "serial port" << m_port->portName()
                                 << "could not be opened:" << m_port->errorString();
        }
    }
    Session().ComPortOpen = -1;
}

void fComPort::readPort()
{
    if (!m_port)
        return;
    Receive(platform::TextCodec::decode(m_port->readAll()));
}

void fComPort::Receive(const QString &text)
{
    m_waiting += text;
    // A code waits for its next digit; anything else is taken at once.
    const QString trimmed = m_waiting.trimmed();
    bool digitsOnly = !trimmed.isEmpty() && !m_waiting.endsWith(u'\r') && !m_waiting.endsWith(u'\n');
    for (QChar c : trimmed)
        digitsOnly = digitsOnly && c.isDigit();
    if (digitsOnly && !m_recording) {
        m_gap->start();
        return;
    }
    m_gap->stop();
    takeInput();
}

void fComPort::takeInput()
{
    QString s = m_waiting;
    m_waiting.clear();
    if (s.isEmpty())
        return;
    SessionState &session = Session();
    if (s.contains(u'{')) {
        s.replace(QStringLiteral("{"), markerLine(QStringLiteral("{")));
        m_recording = true;
    }
    bool ends = false;
    if (s.contains(u'}')) {
        s.replace(QStringLiteral("}"), markerLine(QStringLiteral("}")));
        ends = true;
    }
    if (m_recording)
        session.ComDump += s;
    if (ends) {
        m_recording = false;
        return;
    }
    if (m_recording)
        return;
    if (const int key = m_config.keyFor(s))
        pressKey(key);
}

void fComPort::pressKey(int functionKey)
{
    // The press goes to the runner's own window in front, never to the system.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = FrameworkSession::activeItemForm();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    const int key = Qt::Key_F1 + functionKey - 1;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void fComPort::MSC_Send(const QString &text)
{
    const QByteArray bytes = platform::TextCodec::encode(text);
    if (isOpen() && m_port->write(bytes) == bytes.size())
        return;
    if (m_failureShown)
        return;
    m_failureShown = true;
    const int number = m_port ? int(m_port->error()) : 0;
    const QString description = m_port ? m_port->errorString() : QStringLiteral("The serial port is not open.");
    // The error alone names neither the port nor where its device is set.
    const QString com = u"COM" + QString::number(m_config.portNumber());
    const QString device = DeviceOf(m_config.portNumber());
    platform::MsgBox(QString::number(number) + description + u"\n\nSerial port " + com + u" is the device " + device +
                         u" (" + com + u" in the section [Serial Ports] of the Sorvanta settings names its device).",
                     platform::Msg::OkOnly);
}

bool fComPort::MSC_SaveComDump()
{
    SessionState &s = Session();
    const QString folder = s.Identity.DataRoot + u"/data";
    QDir().mkpath(folder);
    QFile file(folder + u"/comdata.txt");
    const QByteArray bytes = platform::TextCodec::encode(s.ComDump + u"\r\n");
    // One write, so that an interrupted session leaves the whole recording or none.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        platform::MsgBox(u"The serial recording could not be written to " + file.fileName() + u": " +
                             file.errorString(),
                         platform::Msg::OkOnly | platform::Msg::Exclamation);
        return false;
    }
    return true;
}

} // namespace runner::items
