#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and undefined-behaviour
# sanitisers and runs every test; then the same tests on the web build, in node.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
scripts/test-web.sh
