#pragma once

#include "runner/engine/RandomSource.h"

#include <QList>

#include <random>

namespace runner::engine {

// A reproducible source for tests: a fixed seed that the clock reseeds do
// not change, or a scripted list of values returned in turn (then the seeded
// generator once the list is used up).
class SeededRandomSource final : public RandomSource
{
public:
    explicit SeededRandomSource(std::uint32_t seed = 1) : m_engine(seed) {}

    float next() override;
    void seedFromClock() override { ++m_clockSeeds; }

    QList<float> script; // values in [0, 1), taken first
    int clockSeeds() const { return m_clockSeeds; }

private:
    std::mt19937 m_engine;
    int m_clockSeeds = 0;
};

} // namespace runner::engine
