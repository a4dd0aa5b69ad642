#include "runner/engine/RandomSource.h"

#include <QTime>

#include <cmath>
#include <random>

namespace runner::engine {

namespace {

class ClockRandomSource final : public RandomSource
{
public:
    ClockRandomSource() { seedFromClock(); }

    float next() override
    {
        // generate_canonical may round up to 1.0f; a slot draw needs [0, 1).
        for (;;) {
            const float u = std::generate_canonical<float, 24>(m_engine);
            if (u < 1.0f)
                return u;
        }
    }

    void seedFromClock() override
    {
        // The clock alone would repeat an order for two sessions started in
        // the same second; the device entropy keeps them apart.
        std::random_device device;
        const std::uint32_t clock = std::uint32_t(QTime::currentTime().msecsSinceStartOfDay());
        std::seed_seq seed{clock, device(), device()};
        m_engine.seed(seed);
    }

private:
    std::mt19937 m_engine;
};

} // namespace

int RandomSource::draw(int n)
{
    return int(std::floor(double(n) * double(next()))) + 1;
}

RandomSource &RandomSource::fallback()
{
    static ClockRandomSource source;
    return source;
}

} // namespace runner::engine
