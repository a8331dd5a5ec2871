#!/usr/bin/env bash
# Starts the Tarvolin window under a virtual X display and saves a screenshot.
#
#   scripts/screenshot.sh [OUTPUT.png] [-- ARGS...]
#
# Environment: BUILD_DIR (default build/), SIZE (screen, default 1024x768),
# DELAY (seconds before the shot, default 2), TARVOLIN_SETTINGS_DIR (settings
# folder; default a fresh temporary one so the shot shows the designed state),
# TARVOLIN_ACTION (optional command run against the display before the shot,
# e.g. an xdotool line).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/screenshot.png}
shift || true
if [ "${1:-}" = "--" ]; then shift; fi
BIN="${BUILD_DIR:-$ROOT/build}/src/tarvolin"
[ -x "$BIN" ] || { echo "not built: $BIN (run scripts/build.sh)" >&2; exit 1; }
SIZE=${SIZE:-1024x768}
DELAY=${DELAY:-2}
SETTINGS=${TARVOLIN_SETTINGS_DIR:-$(mktemp -d)}
export TARVOLIN_SETTINGS_DIR="$SETTINGS"
OUT=$(realpath -m "$OUT")

# Inside the virtual display: start the window, wait, take the shot, end it.
INNER=$(mktemp)
trap 'rm -f "$INNER"' EXIT
cat >"$INNER" <<'INNER_EOF'
set -euo pipefail
"$BIN" "$@" &
pid=$!
sleep "$DELAY"
if [ -n "${TARVOLIN_ACTION:-}" ]; then bash -c "$TARVOLIN_ACTION"; sleep "$DELAY"; fi
import -window root "$OUT"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
INNER_EOF
BIN="$BIN" OUT="$OUT" DELAY="$DELAY" xvfb-run -a -s "-screen 0 ${SIZE}x24" bash "$INNER" "$@"
echo "$OUT"
