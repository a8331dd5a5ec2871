#!/usr/bin/env bash
# Configures and builds Tarvolin into build/ (override with BUILD_DIR).
# TARVOLIN_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
GEN=()
if command -v ninja >/dev/null; then GEN=(-G Ninja); fi
OPTIONS=()
if [ -n "${TARVOLIN_WERROR:-}" ]; then OPTIONS=(-DTARVOLIN_WERROR="$TARVOLIN_WERROR"); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${OPTIONS[@]}"
elif [ ${#OPTIONS[@]} -gt 0 ]; then
  cmake "$BUILD_DIR" "${OPTIONS[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
