# shellcheck shell=bash
# Sourced by the benchmarks once they have set top: runs the benchmark again on a virtual display
# of its own without a window manager, where the programs' top-level windows are the root's
# children, so that their maps reach the watchers; then makes the scratch folder $tmp (removed at
# the end), its data and runtime folders for the programs, and leaves Qt to the real X server.
: "${top:?bench_setup.sh needs top, the source tree}"
if [[ -z "${CADENCOR_BENCH_ON_DISPLAY:-}" ]]; then
  CADENCOR_BENCH_ON_DISPLAY=1 CADENCOR_DISPLAY_WM=none exec "$top/tools/with_display.sh" "$0" "$@"
fi

tmp=$(mktemp -d)
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

unset QT_QPA_PLATFORM
mkdir -p "$tmp/data" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/runtime
