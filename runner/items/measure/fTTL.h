#pragma once

#include <QObject>

#include <cstdint>

class QThread;
namespace platform {
class ParallelPorts;
}

namespace runner::items {

// The parallel-port markers: a byte written to a port at an item's onset or
// a probe's, set back after the marker's length by a precise one-shot timer.
// Each port pending a reset has its own timer and goes back to the value it
// held before its pulse, so pulses on two ports never cut each other short.
// The ports are written from a thread of their own, whose timers nothing
// else delays: a pulse keeps its length while the item window paints.
class fTTL : public QObject
{
    Q_OBJECT

public:
    explicit fTTL(platform::ParallelPorts &ports, QObject *parent = nullptr);
    ~fTTL() override;

    // Writes `value` to `port`; with a duration above 0 the port goes back to
    // its earlier value that many milliseconds later. True when the port,
    // read back at once, does not hold the value (callers do not act on it).
    // Ports the machine's settings do not allow are not written (false).
    bool SendTTL(std::int16_t port, std::int16_t value, double duration);
    std::int16_t GetTTL(std::int16_t port);

    // Ends every pending pulse now (the session window closes).
    void EndPulses();

    // The ports markers may be written to: the setting "MarkerPorts".
    static bool PortAllowed(int port);

private:
    class PortWriter;

    QThread *m_thread;
    PortWriter *m_writer;
    bool m_refusedReported = false;
};

} // namespace runner::items
