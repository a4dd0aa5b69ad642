#include "runner/engine/SeededRandomSource.h"

namespace runner::engine {

float SeededRandomSource::next()
{
    if (!script.isEmpty())
        return script.takeFirst();
    for (;;) {
        const float u = std::generate_canonical<float, 24>(m_engine);
        if (u < 1.0f)
            return u;
    }
}

} // namespace runner::engine
