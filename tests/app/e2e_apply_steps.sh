# shellcheck shell=bash
# Steps of e2e_apply.sh, run on its display inside its D-Bus session.
set -euo pipefail
# shellcheck source=../../tools/window_steps.sh
source "$(dirname "$0")/../../tools/window_steps.sh"

fail() { echo "FAIL: $*"; pmset -g sched || true; exit 1; }

start() {
  start_cadencor "$@" || fail "no main window"
  sleep 0.5
}

click() { click_gadget "$1"; sleep 0.2; }

answer_dialog() {  # title, keys to type (may be empty), a picture to save of the screen (optional)
  local dialog
  dialog=$(find_window "$1")
  [ -n "$dialog" ] || fail "no \"$1\" dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  sleep 0.3
  [ -z "${3:-}" ] || import -window root "$3"
  [ -z "$2" ] || xdotool type --delay 20 "$2"
  xdotool key Return
}

ended() { wait_ended >/dev/null || fail "did not end with status 0"; }

runs() { wc -l <"$WORK/sudo-runs"; }

echo "== 1: set both rows and apply, typing the password"
start
click wake_enable                 # "Démarrer ou réactiver"
xdotool key Tab Down              # its days: "Jours de la semaine"
xdotool key Tab ctrl+a && xdotool type "07:15"
xdotool key Tab space             # the power-off row
xdotool key Tab Down              # type: "Suspendre"
xdotool key Tab Down Down         # days: "Week-ends"
xdotool key Tab ctrl+a && xdotool type "22:45"
sleep 0.3
click_apply; sleep 0.2
answer_dialog "Mot de passe" cadencor
# What the Mac now holds, read back; CADENCOR_SHOTS names a folder for a picture of it.
answer_dialog "Programmation enregistrée" "" "${CADENCOR_SHOTS:+$CADENCOR_SHOTS/read-back.png}"
ended
listing=$(pmset -g sched)
echo "$listing"
grep -q "wakepoweron at 7:15AM weekdays only" <<<"$listing" || fail "wake event not set"
grep -q "sleep at 10:45PM weekends only" <<<"$listing" || fail "sleep event not set"
[ "$(runs)" -eq 1 ] || fail "sudo started $(runs) times"

echo "== 2: the remembered password, no dialog"
start
click wake_enable                 # untick the wake row
click_apply; sleep 0.2
answer_dialog "Programmation enregistrée" ""
if xdotool search --onlyvisible --name '^Mot de passe$' >/dev/null 2>&1; then fail "asked for the password again"; fi
ended
listing=$(pmset -g sched)
echo "$listing"
grep -q "wakepoweron" <<<"$listing" && fail "wake event still set"
grep -q "sleep at 10:45PM weekends only" <<<"$listing" || fail "sleep event lost"
[ "$(runs)" -eq 2 ] || fail "sudo started $(runs) times"

echo "== 3: one parameter: a dry run"
before=$(cat "$CADENCOR_PMSET_STATE")
start hello
click_apply; sleep 0.2
answer_dialog "Hello" ""
ended
[ "$(runs)" -eq 2 ] || fail "the dry run started sudo"
[ "$(cat "$CADENCOR_PMSET_STATE")" = "$before" ] || fail "the dry run changed the schedule"

echo "== 4: Qt's own options are no parameters: -style Fusion applies for real"
start -style Fusion
click off_enable                  # untick the power-off row: both unticked cancel the schedule
click_apply; sleep 0.2
# A dry run would show "Hello" instead.
answer_dialog "Programmation enregistrée" ""
ended
[ "$(runs)" -eq 3 ] || fail "sudo started $(runs) times"
listing=$(pmset -g sched)
[ -z "$listing" ] || { echo "$listing"; fail "schedule not cancelled"; }
echo "== 5: Fichier, Exporter un profil de configuration: the save dialog, then the file"
printf 'repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n' >"$CADENCOR_PMSET_STATE"
start
xdotool mousemove --window "$win" 100 $((content_top / 2)) click 1   # "Fichier", after "Cadencor"
sleep 0.5
xdotool key Down Down Return                                      # after "Fermer"
dialog=$(find_window "Exporter un profil de configuration")
[ -n "$dialog" ] || fail "no save dialog"
sleep 0.5
[ -z "${CADENCOR_SHOTS:-}" ] || import -window root "$CADENCOR_SHOTS/export-dialog.png"
xdotool key ctrl+a && xdotool type --delay 10 "$WORK/profil.mobileconfig"
xdotool key Return
for _ in $(seq 50); do [ -s "$WORK/profil.mobileconfig" ] && break; sleep 0.1; done
/usr/bin/python3 -c 'import plistlib, sys; p = plistlib.load(open(sys.argv[1], "rb")); s = p["PayloadContent"][0]["com.apple.EnergySaver.desktop.Schedule"]; sys.exit(0 if s["RepeatingPowerOn"]["time"] == 480 and s["RepeatingPowerOff"]["eventtype"] == "shutdown" else 1)' \
  "$WORK/profil.mobileconfig" || fail "no profile of the window's schedule"
click_cancel
ended
[ "$(runs)" -eq 3 ] || fail "exporting started sudo"
echo "all steps passed"
