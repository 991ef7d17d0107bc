#!/usr/bin/env bash
# Start-up of the whole game process, headless, to the start menu's first interactive frame:
# the median wall time of RUNS cold starts (each with an empty save folder), in milliseconds.
# The start menu takes input from frame 20 on (startup_bench's BM_ColdStartToStartMenu counts the
# frames); a run of 20 frames ends there.
#   bench/startup_process.sh [GAME_BINARY] [RUNS]     (pin it with taskset -c N for steadier figures)
set -euo pipefail
game=${1:-build/release/app/yulebox}
runs=${2:-10}
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
times=()
for ((i = 0; i < runs + 2; ++i)); do # the first two warm the file cache and are not counted
    rm -rf "${saves:?}"/*
    start=$(date +%s%N)
    "$game" --headless --frames 20 --data-dir "$saves" >/dev/null 2>&1
    end=$(date +%s%N)
    ((i >= 2)) && times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
n=${#sorted[@]}
median=$(((sorted[(n - 1) / 2] + sorted[n / 2]) / 2))
printf 'start-up to the interactive start menu: median %d.%03d ms over %d runs (min %d.%03d, max %d.%03d)\n' \
    $((median / 1000)) $((median % 1000)) "$n" $((sorted[0] / 1000)) $((sorted[0] % 1000)) \
    $((sorted[n - 1] / 1000)) $((sorted[n - 1] % 1000))
