# shellcheck shell=bash
# Steps of e2e_wait.sh, run on its display.
set -euo pipefail
# shellcheck source=../../tools/window_steps.sh
source "$(dirname "$0")/../../tools/window_steps.sh"

fail() { echo "FAIL: $*"; kill "${app:-}" 2>/dev/null || true; exit 1; }

# A ping answered within a second (a stuck program answers none until sudo speaks, 4 s on).
answered() {
  local ms
  ms=$("$PING_WINDOW" "$win" 1000) || fail "$1: the window did not answer the desktop's ping"
  echo "$1: answered in $ms ms"
}

# shellcheck disable=SC2119  # no parameters: a run that applies
start_cadencor || fail "no main window"
sleep 0.5
answered "before Appliquer"
click_apply
sleep 0.5
answered "sudo silent, 0.5 s in"
click_cancel
sleep 0.5
answered "sudo silent, after a click on Annuler"
sleep 0.5
answered "sudo silent, 1.5 s in"

# sudo's prompt: the password dialog; its close box refuses the run, which gives the window back.
dialog=$(find_window "Mot de passe")
[ -n "$dialog" ] || fail "no password dialog once sudo spoke"
kill -0 "$app" 2>/dev/null || fail "the program ended: the click on Annuler was acted on"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key Escape
message=$(find_window "Programmation non modifiée")
[ -n "$message" ] || fail "no message after the dialog was closed"
xdotool windowactivate --sync "$message" 2>/dev/null || true
sleep 0.3
xdotool key Return
sleep 1.5
kill -0 "$app" 2>/dev/null || fail "the program ended after the run: the click on Annuler was acted on then"
answered "the window back"
click_cancel
wait_ended || fail "Annuler clicked now did not end the program"
