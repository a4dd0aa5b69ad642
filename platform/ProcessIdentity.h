#pragma once

namespace platform {

// Whether this program runs with the administrator's (root) rights.
bool runningAsRoot();

} // namespace platform
