#pragma once

#include <QString>

namespace runner::engine {

// Background sound of an item or experiment file.
struct BackSound
{
    QString FileName;
};

} // namespace runner::engine
