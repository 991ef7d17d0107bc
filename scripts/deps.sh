#!/usr/bin/env bash
# Installs the Debian packages Yulebox builds and runs with, and any named on the command line.
# As root it installs them; otherwise it prints the one apt-get line to run and stops.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libgl-dev libbullet-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
    libfmt-dev libpugixml-dev libcurl4-openssl-dev libimgui-dev libpng-dev libvorbis-dev vorbis-tools
    librsvg2-bin pngquant optipng fonts-comfortaa fonts-lobster
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth python3
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Yulebox needs these Debian packages. Run:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
