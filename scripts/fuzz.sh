#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [build folder] [target...]
# The build folder (default build-fuzz in the repository; a relative one is
# taken from the current folder) also receives what the runs find: new
# inputs in <folder>/corpus/<target>, crashing ones in <folder>/artifacts;
# nothing is written into the tree. FUZZ_SECONDS (default 30) is the time
# of each target, FUZZ_JOBS the build's parallel jobs.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-fuzz}")
shift $(($# > 0 ? 1 : 0))
seconds=${FUZZ_SECONDS:-30}

# Each target and the longest input it is given.
declare -A maxlen=(
  [parameter_list]=512 [message_file]=4096 [probe_file]=4096 [custom_answer]=10400
  [current_question]=4096 [form_fields]=2048 [start_list]=2048 [command_line]=512
  [sav_append]=8192 [text_files]=4096 [rating_file]=4096 [merge_list]=4096
)
all=(parameter_list message_file probe_file custom_answer current_question form_fields start_list
  command_line sav_append text_files rating_file merge_list)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for name in "${targets[@]}"; do
  [[ -n ${maxlen[$name]:-} ]] || { echo "no fuzz target $name (targets: ${all[*]})"; exit 2; }
done

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DSUITE_FUZZ=ON \
  -DSUITE_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j"${FUZZ_JOBS:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=0
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"
summary=()
failed=0
for name in "${targets[@]}"; do
  mkdir -p "$build/corpus/$name"
  log="$build/fuzz_$name.log"
  echo "Fuzzing $name for ${seconds}s"
  status=0
  # A hang (10 s for one input) or more than 2 GB ends the run as a crash does.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="${maxlen[$name]}" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
    "$build/corpus/$name" "$repo/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  summary+=("$(printf '%-18s %12s runs' "$name" "${runs:-?}")")
  if ((status != 0)); then
    tail -40 "$log"
    echo "fuzz_$name found a crash (input in $build/artifacts)"
    failed=1
  fi
done
printf '%s\n' "Runs in ${seconds}s each:" "${summary[@]}"
exit $failed
