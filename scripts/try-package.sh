#!/usr/bin/env bash
# Builds the game's Debian package and tries it on a clean Debian: a minimal bookworm made with
# debootstrap, nothing of this machine's in it. The package is installed with apt (which brings
# exactly the dependencies it lists) and a plain user plays Whack's scripted calendar round with
# the installed game from their home folder. Its log must be the build tree's game's log of the
# same round, which ends with the round's best stored.
#   scripts/try-package.sh          (as root: debootstrap and chroot need it)
# The clean system is made once into ~/.cache/yulebox/fresh-bookworm and copied for every try.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) == 0 ]] || { echo "try-package.sh: run as root (debootstrap, chroot)"; exit 2; }
mirror=${YB_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${YB_FRESH_ROOT:-$HOME/.cache/yulebox/fresh-bookworm}

scripts/deps.sh debootstrap
cmake --preset release >/dev/null
cmake --build --preset release
rm -f build/release/yulebox_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/yulebox_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

if [[ ! -f $cache/.complete ]]; then
    rm -rf "$cache"
    debootstrap --variant=minbase bookworm "$cache" "$mirror"
    touch "$cache/.complete"
fi
root=$(mktemp -d /tmp/yulebox-fresh.XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
cp -a "$cache/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/yulebox.deb"
scenario=minigames/whack/scenarios/calendar
cp "$scenario/input.txt" "$root/tmp/input.txt"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/yulebox.deb \
    | grep -E '^(Setting up|The following NEW)' || true
in_root useradd --create-home player
in_root install -o player -m 644 /tmp/input.txt /home/player/input.txt
read -r -a args < "$scenario/args"
log=build/release/try-package.log
in_root su player -c "cd ~ && yulebox --headless --input input.txt --data-dir save ${args[*]}" > "$log"
save=$(mktemp -d)
build/release/app/yulebox --headless --input "$scenario/input.txt" --data-dir "$save" "${args[@]}" > "$log.tree"
rm -rf "$save"
diff -u "$log.tree" "$log"
best=$(grep -x 'GAME_WHACK = [0-9]*' "$scenario/expected.txt")
grep -qx "$best" "$log"
echo "the installed game played the round on a clean Debian and stored its best: $best"
