#!/usr/bin/env bash
# Installs what the suite needs, builds it and runs every test headless.
# --sanitize: the address/undefined build, without the Qt WebEngine tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=$(bash scripts/build.sh "$@" | tail -1)
export QT_QPA_PLATFORM=offscreen
if [[ "${1:-}" == "--sanitize" ]]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -LE webengine
else
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
fi
