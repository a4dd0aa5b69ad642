#!/usr/bin/env bash
# Configures and builds the core libraries (and their tests) into build-core/,
# without Qt Widgets: a core library that reaches for a window fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-core
cmake -S . -B "$dir" -G Ninja -DSUITE_CORE_ONLY=ON >&2
cmake --build "$dir" -j"${SUITE_JOBS:-$(nproc)}" >&2
echo "$dir"
