#!/usr/bin/env bash
# Runs the allocation-counting game headless with a fresh save folder and checks that frames 601
# to 1200 allocate nothing.
#   count_allocations.sh GAME_BINARY [runner options...]
set -euo pipefail
game=$1
shift
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
log=$("$game" --headless --seed 7 --clock 2026-12-10T08:00:00Z --frames 1300 --data-dir "$save" "$@")
line=$(grep -E '^heap allocations in frames 601 to 1200: [0-9]+$' <<<"$log") || {
    echo "no allocation count in the log:"
    echo "$log" | tail -20
    exit 1
}
echo "$line"
(( ${line##*: } == 0 ))
