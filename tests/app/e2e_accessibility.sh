#!/usr/bin/env bash
# The built program on a real X server, exported to the real AT-SPI registry of a private
# session (what VoiceOver gets on a Mac through Qt's other bridge): the main window, then the About
# and Settings windows opened from its menu, read by atspi_check.py.
# Usage: e2e_accessibility.sh PROGRAM STANDIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADENCOR_EXE=$1 HERE=$here WORK=$work
export CADENCOR_PMSET_STATE=$work/pmset-state CADENCOR_SYSTEM_ROOT=$work/root XDG_DATA_HOME=$work/data
printf 'repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n' >"$CADENCOR_PMSET_STATE"
export PATH="$2:$PATH"
# shellcheck disable=SC2016  # expanded by the inner shell
exec "$top/tools/with_display.sh" bash -c '
  set -euo pipefail
  source "$HERE/../../tools/window_steps.sh"
  start_accessibility_bus "$WORK"
  trap "kill \$launcher \${app:-} 2>/dev/null || true" EXIT
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_cadencor
  sleep 0.5
  # The application menu of the window'"'"'s own bar: "A propos ...", then "Réglage"; each waits for
  # the window it opens, the program'"'"'s windows then numbering $1.
  open_entry() {
    local windows=$1
    shift
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool mousemove --window "$win" 20 10 click 1
    sleep 0.5
    xdotool key "$@" Return
    wait_windows "$windows" || { echo "FAIL: the entry opened no window"; exit 1; }
  }
  open_entry 2 Down
  open_entry 3 Down Down
  /usr/bin/python3 "$HERE/atspi_check.py"
  click_cancel
  wait_ended
'
