#!/usr/bin/env bash
# Runs a scripted headless scenario twice and checks that both logs equal the expected one.
#   run_scenario.sh GAME_BINARY SCENARIO_DIR [extra runner options...]
set -euo pipefail
game=$1 dir=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    mkdir -p "$work/save$run"
    YULEBOX_DATA_PATH="$dir/data" "$game" --headless --input "$dir/input.txt" --data-dir "$work/save$run" "$@" \
        > "$work/log$run.txt"
done
diff -u "$dir/expected.txt" "$work/log1.txt"
diff -u "$work/log1.txt" "$work/log2.txt"
