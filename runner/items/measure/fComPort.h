#pragma once

#include "runner/items/measure/ComPortConfig.h"

#include <QObject>
#include <QString>

class QSerialPort;
class QTimer;

namespace runner::items {

// The serial port of an experiment ("comport.txt"): codes from a response
// box become presses of F1 to F12 in the runner's item window, text between
// "{" and "}" is recorded with the session, and item markers go out on it.
class fComPort : public QObject
{
    Q_OBJECT

public:
    explicit fComPort(QObject *parent = nullptr);
    ~fComPort() override;

    // Reads "comport.txt" of the experiment folder and opens its port (again
    // when the file changed since the last session). Sets ComPortOpen.
    void Load(const QString &experimentFolder);
    bool isOpen() const;
    const ComPortConfig &config() const { return m_config; }

    // Sends a marker text; a port that could not be opened is reported once
    // a session, not at every marker.
    void MSC_Send(const QString &text);
    // Appends the session's recording (ComDump) to data\comdata.txt.
    bool MSC_SaveComDump();

    // The device of the system's port number N: the setting "COM<N>" in
    // section "Serial Ports", else /dev/ttyS<N-1>.
    static QString DeviceOf(int portNumber);

    // Input as it arrives, for tests without a port.
    void Receive(const QString &text);

private:
    void readPort();
    void takeInput();
    void pressKey(int functionKey);

    ComPortConfig m_config;
    QString m_configText;
    QSerialPort *m_port = nullptr;
    QTimer *m_gap = nullptr;
    QString m_waiting;
    bool m_recording = false;
    bool m_failureShown = false;
};

} // namespace runner::items
