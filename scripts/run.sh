#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Tarvolin window.
# Without a display it starts under xvfb-run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"
BIN="${BUILD_DIR:-$ROOT/build}/src/tarvolin"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$BIN" "$@"
fi
exec "$BIN" "$@"
