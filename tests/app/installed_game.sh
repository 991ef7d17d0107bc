#!/usr/bin/env bash
# Installs the game into a fresh folder, moves the folder (the game must not remember where it
# was installed), and runs the start menu from another working folder: it must find every scene,
# picture and font there, with no error line. Then, with a font taken out of the installed
# copy, the game must name that file and its package, and play on.
#   installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" > /dev/null
mv "$work/first" "$work/moved"
mkdir "$work/elsewhere" "$work/save"
cd "$work/elsewhere"
unset YULEBOX_DATA_PATH
printf '1.0 click "UI Root/Panel Main/Button Calendar"\n3.0 click "UI Root/calendar_door_01"\n5.0 prefs\n' > input.txt
"$work/moved/bin/yulebox" --headless --data-dir "$work/save" --input input.txt --seconds 6 > log.txt 2>&1 || {
    cat log.txt; exit 1; }
# Door 1 opened and its game loaded its picture: scenes, templates and pictures were all found.
if grep -q "error" log.txt || ! grep -q "DOOR_OPENED_1 = 1" log.txt; then cat log.txt; exit 1; fi

rm "$work/moved/share/yulebox/built/resources/fonts/lobster.otf"
"$work/moved/bin/yulebox" --headless --data-dir "$work/save" --frames 30 > nofont.txt 2>&1 || {
    cat nofont.txt; exit 1; }
grep -q "lobster.otf.*fonts-lobster" nofont.txt || { cat nofont.txt; exit 1; }
