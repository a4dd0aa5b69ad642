#pragma once

#include "platform/ParallelPorts.h"

namespace platform {

// Ports for tests: the bases given, each a byte, and every write logged
// with its steady-clock time.
class FakeParallelPorts final : public ParallelPorts
{
public:
    struct Write
    {
        std::uint16_t address;
        std::uint8_t value;
        std::chrono::steady_clock::time_point at;
    };

    // bases[0] is LPT1 and so on; 0 for an absent port.
    explicit FakeParallelPorts(QList<std::uint16_t> bases, int state = 0) : m_bases(std::move(bases)), m_state(state) {}

    std::uint16_t GetLPTPortAddress(int n) override { return n >= 1 && n <= m_bases.size() ? m_bases.at(n - 1) : 0; }
    int GetLastState() const override { return m_state; }
    std::optional<std::uint8_t> Inp(std::uint16_t address) override;
    bool Outp(std::uint16_t address, std::uint8_t value) override;

    // Tests read these while the ports' thread writes.
    void set(std::uint16_t address, std::uint8_t value)
    {
        QMutexLocker lock(&m_mutex);
        m_values[address] = value;
    }
    QList<Write> writes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_writes;
    }

private:
    QList<std::uint16_t> m_bases;
    int m_state;
    mutable QMutex m_mutex;
    QMap<std::uint16_t, std::uint8_t> m_values;
    QList<Write> m_writes;
};

} // namespace platform
