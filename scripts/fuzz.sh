#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 30). New inputs go to build-fuzz/corpus, never into the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DSUITE_FUZZ=ON \
  -DSUITE_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz_parameter_list fuzz_message_file -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=0
for name in parameter_list message_file; do
  mkdir -p "build-fuzz/corpus/$name"
  maxlen=512; [[ $name == message_file ]] && maxlen=4096
  echo "Fuzzing $name for ${seconds}s"
  "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=$maxlen -print_final_stats=0 \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name" 2>&1 | tail -3
  [[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "fuzz_$name found a crash"; exit 1; }
done
