#!/usr/bin/env bash
# Starts the built runner RUNS times (default 200) on one three-item
# experiment from the command line, as a lab's launcher script does, on a
# private X server, answering every item with the key "3", and counts the
# runs that did not end by themselves within LIMIT seconds (default 30).
#   bash scripts/commandline-soak.sh [build folder]
# SORVANTA names another runner executable of the same build folder.
set -uo pipefail
build=${1:-build}
runs=${RUNS:-200}
limit=${LIMIT:-30}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cat > "$work/three.json" <<'JSON'
{ "pictures": [], "documents": [
  { "file": "three.exp", "kind": "experiment", "rows": [ { "Position": 1, "Condition": "1", "File": "three.que" } ] },
  { "file": "three.que", "kind": "questionnaire", "rows": [
    { "QuestionNumber": 1, "VariableName": "a", "QuestionType": "Scale Response", "QuestionWording": "A?", "Parameters": "(p5)" },
    { "QuestionNumber": 2, "VariableName": "b", "QuestionType": "Scale Response", "QuestionWording": "B?", "Parameters": "(p5)" },
    { "QuestionNumber": 3, "VariableName": "c", "QuestionType": "Scale Response", "QuestionWording": "C?", "Parameters": "(p5)" } ] } ] }
JSON
"$build/examples/build_sample" "$work/three.json" "$work/study" || exit 1

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 10 number <&3 || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$number HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

hung=0 failed=0
for ((i = 1; i <= runs; i++)); do
  "${SORVANTA:-$build/bin/Sorvanta}" "$work/study/three.exp,S$i,1" >/dev/null 2>"$work/stderr" &
  pid=$!
  start=$SECONDS
  while kill -0 "$pid" 2>/dev/null && ((SECONDS - start < limit)); do
    xdotool key 3 2>/dev/null
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    hung=$((hung + 1))
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    status=$?
    if ((status != 0)); then
      failed=$((failed + 1))
      echo "run $i ended with status $status:"
      tail -5 "$work/stderr"
    fi
  fi
done
rows=$(grep -c "^S[0-9]*,1,.*,three,3,3,3" "$work/study/data/byquestionnaire/three.csv")
echo "runs: $runs  did not end: $hung  ended with a non-zero status: $failed  data rows 3,3,3: $rows"
((hung == 0 && failed == 0 && rows == runs))
