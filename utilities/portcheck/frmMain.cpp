#include "utilities/portcheck/frmMain.h"

#include "platform/DialogService.h"
#include "platform/ParallelPorts.h"
#include "runner/engine/NumberRules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace strobix {

namespace {

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *centredBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

frmMain::frmMain(platform::ParallelPorts &ports, QWidget *parent) : QWidget(parent), m_ports(ports)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(" Kelvadine Port Read/Write Test"));

    QGroupBox *frame1 = frame(this, "Frame1", QStringLiteral("Port Address (Enter or choose from list)"));
    m_cbPort = new QComboBox(frame1);
    m_cbPort->setObjectName(QStringLiteral("cbPort"));
    m_cbPort->setEditable(true);
    m_cbPort->setInsertPolicy(QComboBox::NoInsert);
    m_cbPort->setEditText(QStringLiteral("0"));
    // The box holds the focus for its line edit and hands keys to it
    // directly, past any filter of the line edit: Enter is watched on both.
    m_cbPort->installEventFilter(this);
    m_cbPort->lineEdit()->installEventFilter(this);
    m_cmdRead = new QPushButton(QStringLiteral("Read"), frame1);
    m_cmdRead->setObjectName(QStringLiteral("cmdRead"));
    auto *row1 = new QHBoxLayout(frame1);
    row1->addWidget(m_cbPort, 1);
    row1->addWidget(m_cmdRead);

    QGroupBox *frame2 = frame(this, "Frame2", QStringLiteral("Byte Value (0-255)"));
    m_txtByteValue = centredBox(frame2, "txtByteValue");
    (new QVBoxLayout(frame2))->addWidget(m_txtByteValue);
    QGroupBox *frame3 = frame(this, "Frame3", QStringLiteral("Duration (in ms, enter 0 for no duration value)"));
    m_txtDuration = centredBox(frame3, "txtDuration");
    (new QVBoxLayout(frame3))->addWidget(m_txtDuration);

    m_cmdTest = new QPushButton(QStringLiteral("Send Byte Now"), this);
    m_cmdTest->setObjectName(QStringLiteral("cmdTest"));
    auto *label1 = new QLabel(QStringLiteral("Monitor"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_lMonitor = new QLabel(this);
    m_lMonitor->setObjectName(QStringLiteral("lMonitor"));
    QFont bold = m_lMonitor->font();
    bold.setBold(true);
    m_lMonitor->setFont(bold);
    auto *label2 = new QLabel(
        QStringLiteral("Instructions:  Select or enter a port address (DEC Value) and a byte value to send to that "
                       "port.  If you want to reset the port to its initital value after a specified time, enter "
                       "that value in the Duration field.  If you want to leave the value after setting it, then "
                       "enter a 0 in the Duration field.  When you're ready to send the byte value, click \"Send "
                       "Byte Now\".  The Monitor will then continuously update the value of the port until you send "
                       "another byte value.  If the monitor value remains unchanged, the port did not accept your "
                       "byte."),
        this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(frame2);
    row2->addWidget(frame3);
    layout->addLayout(row2);
    layout->addWidget(m_cmdTest);
    layout->addWidget(label1);
    layout->addWidget(m_lMonitor);
    layout->addWidget(label2);
    setFixedWidth(520);

    m_portMonitor = new QTimer(this);
    m_portMonitor->setObjectName(QStringLiteral("PortMonitor"));
    m_portMonitor->setInterval(100);
    m_portTimer = new QTimer(this);
    m_portTimer->setObjectName(QStringLiteral("PortTimer"));
    m_portTimer->setSingleShot(true);
    m_portTimer->setTimerType(Qt::PreciseTimer);
    connect(m_portMonitor, &QTimer::timeout, this, &frmMain::PortMonitor_Timer);
    connect(m_portTimer, &QTimer::timeout, this, &frmMain::PortTimer_Timer);
    connect(m_cmdRead, &QPushButton::clicked, this, &frmMain::applyPortRule);
    connect(m_cmdTest, &QPushButton::clicked, this, &frmMain::cmdTest_Click);
}

void frmMain::Load()
{
    buildPortList();
    applyPortRule();
    m_portMonitor->start();
}

void frmMain::buildPortList()
{
    m_cbPort->clear();
    QString first;
    for (int n = 1; n <= 3; ++n) {
        const std::uint16_t address = m_ports.GetLPTPortAddress(n);
        const int state = m_ports.GetLastState();
        QString entry;
        if (address == 0)
            entry =
                QStringLiteral("LPT%1: %2").arg(n).arg(state != 0 ? QStringLiteral("Error") : QStringLiteral("absent"));
        else
            entry = QStringLiteral("%1 (LPT%2: %3H)").arg(address).arg(n).arg(QString::number(address, 16).toUpper());
        m_cbPort->addItem(entry);
        if (address != 0 && first.isEmpty())
            first = entry;
    }
    // The box shows the first port that exists, or nothing.
    m_cbPort->setEditText(first);
}

double frmMain::PortOf(const QString &text, platform::ParallelPorts &ports)
{
    for (int n = 1; n <= 3; ++n) {
        if (text.contains(QStringLiteral("lpt%1").arg(n), Qt::CaseSensitive))
            return ports.GetLPTPortAddress(n);
    }
    return runner::engine::NumberRules::LeadingNumber(text);
}

void frmMain::applyPortRule()
{
    m_currentPort = PortOf(m_cbPort->currentText(), m_ports);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_cbPort || watched == m_cbPort->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyPortRule();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::uint16_t frmMain::usablePort(bool tellUser)
{
    const double port = m_currentPort;
    if (port >= 1 && port <= 65535 && port == std::floor(port) && m_ports.isPort(std::uint16_t(port)))
        return std::uint16_t(port);
    if (tellUser)
        platform::MsgBox(QStringLiteral("%1 is not the address of a parallel port of this computer; only the "
                                        "ports in the list can be written.")
                             .arg(runner::engine::NumberRules::NumberText(port)),
                         platform::Msg::OkOnly | platform::Msg::Exclamation, QStringLiteral("Strobix"));
    return 0;
}

void frmMain::cmdTest_Click()
{
    const double byteValue = runner::engine::NumberRules::LeadingNumber(m_txtByteValue->text());
    applyPortRule();
    const std::uint16_t port = usablePort(true);
    if (port == 0)
        return;
    if (byteValue < 0 || byteValue > 255) {
        platform::MsgBox(QStringLiteral("The byte value must be from 0 to 255."),
                         platform::Msg::OkOnly | platform::Msg::Exclamation, QStringLiteral("Strobix"));
        return;
    }
    // A send during a pulse keeps the value from before the first pulse, and
    // that value goes back to the port that was pulsed.
    if (!m_pulsePending || m_pulsedPort != port) {
        if (m_pulsePending)
            m_ports.Outp(m_pulsedPort, m_oldValue);
        m_oldValue = m_ports.Inp(port).value_or(0);
    }
    const double duration = runner::engine::NumberRules::LeadingNumber(m_txtDuration->text());
    if (!m_ports.Outp(port, std::uint8_t(runner::engine::NumberRules::RoundHalfEven(byteValue)))) {
        platform::MsgBox(QStringLiteral("The byte could not be written to port %1.").arg(port),
                         platform::Msg::OkOnly | platform::Msg::Exclamation, QStringLiteral("Strobix"));
        return;
    }
    if (duration > 0) {
        m_pulsePending = true;
        m_pulsedPort = port;
        m_portTimer->start(int(runner::engine::NumberRules::RoundHalfEven(std::min(duration, 2147483647.0))));
    } else {
        m_portTimer->stop();
        m_pulsePending = false;
    }
}

void frmMain::PortTimer_Timer()
{
    m_portTimer->stop();
    if (m_pulsePending)
        m_ports.Outp(m_pulsedPort, m_oldValue);
    m_pulsePending = false;
}

void frmMain::PortMonitor_Timer()
{
    QString value = QStringLiteral("absent");
    if (const std::uint16_t port = usablePort(false)) {
        if (const auto byte = m_ports.Inp(port))
            value = QString::number(*byte);
    }
    m_lMonitor->setText(u"Port " + runner::engine::NumberRules::NumberText(m_currentPort) + u" = " + value);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    m_portMonitor->stop();
    // A pending pulse still ends: the port is not left at the pulsed value.
    if (m_pulsePending)
        PortTimer_Timer();
    event->accept();
}

} // namespace strobix
