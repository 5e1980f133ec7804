#!/usr/bin/env bash
# The whole test suite on a fresh Debian 12 machine: packages, build, every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh" "$@"
# The benchmarks (label bench) are not tests: .ci/run runs them on their own.
ctest --test-dir "${CADENCOR_BUILD_DIR:-$top/build}" --output-on-failure -j2 -LE bench
