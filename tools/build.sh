#!/usr/bin/env bash
# Configures and builds into ./build (or $CADENCOR_BUILD_DIR), with warnings as errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CADENCOR_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCADENCOR_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
