#pragma once

#include "platform/ServiceSlot.h"

#include <cstdint>

namespace runner::engine {

// The random generator behind the presentation order. The runner seeds it
// from the clock at program start, at session start and in each block
// randomisation; tests install a seeded or scripted source instead.
class RandomSource : public platform::ServiceSlot<RandomSource>
{
public:
    virtual ~RandomSource() = default;

    // The next uniform single-precision value in [0, 1).
    virtual float next() = 0;
    // Reseeds from the clock (a test source may ignore it).
    virtual void seedFromClock() = 0;

    // floor(n * next()) + 1: a slot 1..n.
    int draw(int n);

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): the clock-seeded source.
    static RandomSource &fallback();
};

// Installs a source for the lifetime of the object (tests).
class ScopedRandomSource
{
public:
    explicit ScopedRandomSource(RandomSource *source) { RandomSource::setInstance(source); }
    ~ScopedRandomSource() { RandomSource::setInstance(nullptr); }
    ScopedRandomSource(const ScopedRandomSource &) = delete;
    ScopedRandomSource &operator=(const ScopedRandomSource &) = delete;
};

} // namespace runner::engine
