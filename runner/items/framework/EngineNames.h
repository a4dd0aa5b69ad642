#pragma once

// The item windows are one layer over the session engine: within
// runner::items the engine's records, windows and routines (Session(),
// ItemRecord, ItemForm, TimeGetTime() ...) are named as the engine names them.
namespace runner::engine {
}

namespace runner::items {
using namespace runner::engine;
} // namespace runner::items
