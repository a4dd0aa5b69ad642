#pragma once

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform {
class ParallelPorts;
}

namespace strobix {

// Strobix's test window: lists the parallel ports, shows the chosen port's
// value every 100 ms, and writes a byte to it, optionally putting the old
// value back after a number of milliseconds (a pulse).
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(platform::ParallelPorts &ports, QWidget *parent = nullptr);

    // The window's load: the port list, the port rule, the monitor.
    void Load();

    // The port a box text names: "lpt1".."lpt3" (lower case) for those
    // ports, else the text's leading number.
    static double PortOf(const QString &text, platform::ParallelPorts &ports);
    double currentPort() const { return m_currentPort; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPortList();
    void applyPortRule();
    void cmdTest_Click();
    void PortMonitor_Timer();
    void PortTimer_Timer();
    // The current port as a port of this machine; 0 (and the message) otherwise.
    std::uint16_t usablePort(bool tellUser);

    platform::ParallelPorts &m_ports;
    double m_currentPort = 0;
    bool m_pulsePending = false;
    std::uint16_t m_pulsedPort = 0;
    std::uint8_t m_oldValue = 0;

    QComboBox *m_cbPort;
    QPushButton *m_cmdRead;
    QLineEdit *m_txtByteValue;
    QLineEdit *m_txtDuration;
    QPushButton *m_cmdTest;
    QLabel *m_lMonitor;
    QTimer *m_portMonitor;
    QTimer *m_portTimer;
};

} // namespace strobix
