#!/usr/bin/env bash
# Configures and builds the suite into build/ (or build-asan/ with --sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build; flags=()
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan; flags=(-DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
echo "$dir"
