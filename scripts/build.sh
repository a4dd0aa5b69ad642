#!/usr/bin/env bash
# Configures and builds the suite into build/ (or build-asan/ with --sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build; flags=()
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan; flags=(-DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  # The build runs its own generators (sample, catalogue, installed databases);
  # LeakSanitizer cannot run under every sandbox, and leaks are not what this build checks.
  export ASAN_OPTIONS=detect_leaks=0
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >&2
cmake --build "$dir" -j"$(nproc)" >&2
echo "$dir"
