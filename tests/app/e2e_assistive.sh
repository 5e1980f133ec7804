#!/usr/bin/env bash
# The built program on a real X server, driven through the real AT-SPI registry of a private
# session as an assistive tool drives it (atspi_input.py): the wake box unticked and the power-off
# time set to 21:15 through their accessible interfaces, "Appliquer" pressed through its action,
# the password typed, corrected and pasted while a listener hears every event the program sends.
# pmset must then hold what the window showed, and no event a character of the password.
# Usage: e2e_assistive.sh PROGRAM STANDIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Characters that none of the program's own texts holds, so that any heard is the password's.
export CADENCOR_SUDO_PASSWORD='Z#~Z*+'
export CADENCOR_EXE=$1 HERE=$here WORK=$work
export CADENCOR_PMSET_STATE=$work/pmset-state CADENCOR_SYSTEM_ROOT=$work/root XDG_DATA_HOME=$work/data
printf 'repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n' >"$CADENCOR_PMSET_STATE"
export PATH="$2:$PATH"
# shellcheck disable=SC2016  # expanded by the inner shell
exec "$top/tools/with_display.sh" "$top/tests/support/run_with_keyring.sh" bash -c '
  set -euo pipefail
  source "$HERE/../../tools/window_steps.sh"
  fail() { echo "FAIL: $*"; exit 1; }
  start_accessibility_bus "$WORK"
  trap "kill \$launcher \${app:-} 2>/dev/null || true" EXIT
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_cadencor || fail "no main window"
  sleep 0.5
  /usr/bin/python3 "$HERE/atspi_input.py" "$CADENCOR_SUDO_PASSWORD" || fail "see above"
  listing=$(pmset -g sched)
  echo "$listing"
  grep -q "shutdown at 9:15PM every day" <<<"$listing" || fail "the power-off time set through the text interface was not written"
  ! grep -q wake <<<"$listing" || fail "the wake event unticked through its action was written"
  message=$(find_window "Programmation enregistrée")
  [ -n "$message" ] || fail "no closing message"
  xdotool windowactivate --sync "$message" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  wait_ended || fail "did not end with status 0"
'
