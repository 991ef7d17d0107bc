#!/usr/bin/env bash
# What a player downloads, uncompressed: the stripped binary and each kind of data, as a release
# build installs them. Builds nothing: it installs a built release folder into a scratch prefix.
#   bench/download_size.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build/release}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip > /dev/null

# The sizes of the files under the install whose names match the find arguments.
bytes() { find "$prefix" -type f "$@" -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }'; }
row() { printf '%-8s %10d bytes %6.2f MB\n' "$1" "$2" "$(awk -v b="$2" 'BEGIN { print b / 1e6 }')"; }

binary=$(bytes -path "$prefix/bin/*")
png=$(bytes -path "$prefix/share/*" -name '*.png')
ogg=$(bytes -path "$prefix/share/*" -name '*.ogg')
json=$(bytes -path "$prefix/share/*" -name '*.json')
fonts=$(bytes -path "$prefix/share/*" \( -name '*.ttf' -o -name '*.otf' \))
total=$(bytes)
row binary "$binary"
row PNG "$png"
row Ogg "$ogg"
row JSON "$json"
row fonts "$fonts"
row other $((total - binary - png - ogg - json - fonts))
row total "$total"
