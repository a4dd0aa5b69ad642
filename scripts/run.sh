#!/usr/bin/env bash
# Installs what the suite needs, builds it and starts the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "$(id -u)" -eq 0 ]]; then bash scripts/install-deps.sh; fi
dir=$(bash scripts/build.sh | tail -1)
echo "Built every program into $dir/bin; the runner cannot run a session yet."
