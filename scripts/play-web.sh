#!/usr/bin/env bash
# Builds the browser game (the web preset) and serves it on 127.0.0.1; open the address it prints
# in a browser on this machine. PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web
echo "Serving the browser game (Ctrl+C stops):"
exec python3 web/serve.py build/web/site "${PORT:-8080}"
