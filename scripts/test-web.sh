#!/usr/bin/env bash
# Builds the libraries of the web build when they changed, then the browser game and the test
# programs (the `web` preset, emscripten), and runs the tests in node and the browser test in
# headless chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-deps.sh
# The browser test drives Debian's chromium through puppeteer-core from the npm registry.
scripts/deps.sh chromium
npm ci --no-audit --no-fund --silent
cmake --preset web >/dev/null
cmake --build --preset web
cmake --build --preset web-node
ctest --preset web-node
