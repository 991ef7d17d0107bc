#!/usr/bin/env bash
# Runs a scripted headless scenario twice and checks that both logs equal the expected one.
#   run_scenario.sh GAME_BINARY SCENARIO_DIR [extra runner options...]
# Runner options may also come from a one-line file SCENARIO_DIR/args.
set -euo pipefail
game=$1 dir=$2
shift 2
if [ -f "$dir/args" ]; then
    read -r -a stored < "$dir/args"
    set -- "${stored[@]}" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    mkdir -p "$work/save$run"
    YULEBOX_DATA_PATH="$dir/data" "$game" --headless --input "$dir/input.txt" --data-dir "$work/save$run" "$@" \
        > "$work/log$run.txt"
done
diff -u "$dir/expected.txt" "$work/log1.txt"
diff -u "$work/log1.txt" "$work/log2.txt"
