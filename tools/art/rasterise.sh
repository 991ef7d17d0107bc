#!/usr/bin/env bash
# Rasterises one SVG at the size it declares and stores it as small as its look allows: most of
# the art has few colours, so a 256-colour palette keeps it looking the same; then lossless
# recompression. Every step is deterministic: a build gives the same bytes each time.
#   rasterise.sh RSVG_CONVERT PNGQUANT OPTIPNG SVG PNG
set -euo pipefail
rsvg=$1 pngquant=$2 optipng=$3 svg=$4 png=$5
# The full-colour picture is made outside the data folder, which is installed as it stands.
full=$(mktemp --suffix=.png)
trap 'rm -f "$full"' EXIT
mkdir -p "$(dirname "$png")"
"$rsvg" --format=png -o "$full" "$svg"
# pngquant declines (98: it came out larger, 99: below the quality floor) where a palette would
# cost bytes or look; that picture keeps its full colour.
status=0
"$pngquant" --quality 90-100 --speed 1 --strip --skip-if-larger --force --output "$png" "$full" || status=$?
case $status in
    0) ;;
    98 | 99) cp "$full" "$png" ;;
    *) exit "$status" ;;
esac
"$optipng" -quiet -o2 -strip all "$png"
