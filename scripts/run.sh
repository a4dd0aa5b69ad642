#!/usr/bin/env bash
# Installs what the suite needs, builds it and starts the runner on the
# bundled sample experiment: the main window opens under the codes dialog,
# where a subject ID and a condition (1 or 2) start the session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=$(bash scripts/build.sh | tail -1)
dir=$(cd "$dir" && pwd)
exec "$dir/bin/Sorvanta" "$dir/bin/examples/sample/sample.exp"
