#!/usr/bin/env bash
# Runs a scripted headless scenario twice and checks that both logs equal the expected one.
#   run_scenario.sh GAME_BINARY SCENARIO_DIR [extra runner options...]
# SCENARIO_DIR holds input.txt and expected.txt, and may hold `args`: one line of runner options
# (words split at spaces, e.g. "--scene game_whack --seed 7 --seconds 52"), put before the extras.
set -euo pipefail
game=$1 dir=$2
shift 2
args=()
if [[ -f "$dir/args" ]]; then
    read -r -a args < "$dir/args" || true # false at the end of the file: a line without its line end
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    mkdir -p "$work/save$run"
    YULEBOX_DATA_PATH="$dir/data" "$game" --headless --input "$dir/input.txt" --data-dir "$work/save$run" \
        "${args[@]}" "$@" > "$work/log$run.txt"
done
# A log that holds physics results to the last bit of x86-64's floating point is checked against
# its expected lines only there (YB_SCENARIO_NATIVE_LOG, set by the web build).
[[ -n ${YB_SCENARIO_NATIVE_LOG:-} ]] || diff -u "$dir/expected.txt" "$work/log1.txt"
diff -u "$work/log1.txt" "$work/log2.txt"
