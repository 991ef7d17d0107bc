#!/usr/bin/env bash
# Peak resident memory of the whole game process, headless, from the default start through a
# Whack round from the calendar to the leaderboard (the Whack calendar scenario's input).
#   bench/peak_memory.sh [GAME_BINARY]
set -euo pipefail
game=${1:-build/release/app/yulebox}
scenario=$(dirname "$0")/../minigames/whack/scenarios/calendar
saves=$(mktemp -d)
log=$(mktemp)
report=$(mktemp)
trap 'rm -rf "$saves" "$log" "$report"' EXIT
read -r -a args < "$scenario/args" || true
/usr/bin/time -v "$game" --headless "${args[@]}" --input "$scenario/input.txt" --data-dir "$saves" \
    >"$log" 2>"$report"
# The script ends by printing the stored preferences: the round's best shows that it was played.
if ! grep -q "^GAME_WHACK = [1-9]" "$log"; then
    echo "the Whack round was not played to its end" >&2
    exit 1
fi
kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$report")
printf 'peak resident memory, start through a Whack round to the leaderboard: %d.%d MB\n' \
    $((kb / 1000)) $((kb % 1000 / 100))
