#!/usr/bin/env bash
# Builds and runs Cadencor on a fresh Debian 12 machine. Linux has no pmset: the project's
# stand-ins come first on the search path, holding a sample schedule in a scratch file.
# Without a display the program runs on a virtual one, and a picture of its window is saved.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CADENCOR_BUILD_DIR:-$top/build}
"$top/tools/deps.sh"
"$top/tools/build.sh"

state_dir=${XDG_RUNTIME_DIR:-/tmp}/cadencor-demo
mkdir -p "$state_dir"
[ -f "$state_dir/pmset-state" ] || cp "$top/tests/standins/sample_schedule" "$state_dir/pmset-state" 2>/dev/null || : >"$state_dir/pmset-state"
export CADENCOR_PMSET_STATE="$state_dir/pmset-state"
# macOS's stored schedule, which holds the days behind "Some days": the stand-in writes it there.
export CADENCOR_SYSTEM_ROOT="$state_dir/root"
export PATH="$build/standins/bin:$PATH"
export CADENCOR_SUDO_PASSWORD=cadencor   # what the sudo stand-in accepts

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$build/cadencor" "$@"
fi

shots=$top/shots
mkdir -p "$shots"
# shellcheck disable=SC2016  # expanded by the inner shell
CADENCOR_EXE="$build/cadencor" SHOT="$shots/main-window.png" TOOLS="$top/tools" "$top/tools/with_display.sh" bash -c '
  set -euo pipefail
  source "$TOOLS/window_steps.sh"
  start_cadencor
  sleep 1
  import -window "$win" "$SHOT"
  click_cancel
  wait_ended >/dev/null
'
echo "No display here: Cadencor ran on a virtual display and closed on \"Annuler\"."
echo "Picture of its window: $shots/main-window.png"
