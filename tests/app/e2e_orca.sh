#!/usr/bin/env bash
# The built program heard through Orca, the screen reader, on a real X server with the real AT-SPI
# registry of a private session, driven from the keyboard as a blind user drives it. Orca speaks
# into its debug log (no sound device is needed); each step waits for what must be said after its
# keys, and fails with what was said instead:
#   - the window opens on the wake box, said with its state;
#   - Tab to the day box says its name, its role and its item; Down says the new item;
#   - Tab to the time field says its name, its time and its role, with no selection said first;
#     Up says the new time;
#   - the About window says its texts as it opens; Orca's read-the-window command (the keypad's
#     plus, twice) reads each of them in order, the one-word ones too; Escape closes it;
#   - Ctrl+W, "Fermer", ends the program as "Annuler" does.
# Usage: e2e_orca.sh PROGRAM STANDIN_DIR AUTHOR VERSION_LINE (the About window's "Version 1.3 - 03/02/2025")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADENCOR_EXE=$1 HERE=$here WORK=$work AUTHOR_LINE="Auteur $3" VERSION_LINE=$4
export CADENCOR_PMSET_STATE=$work/pmset-state CADENCOR_SYSTEM_ROOT=$work/root XDG_DATA_HOME=$work/data HOME=$work
printf 'repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n' >"$CADENCOR_PMSET_STATE"
export PATH="$2:$PATH"
# Orca's own texts (role names, "selected") in English, whatever the machine's language.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=
# Orca's settings: no speech server (what it would say goes to its log), and the log written line
# by line, so that each line can be waited for.
mkdir -p "$work/orca"
cat >"$work/orca/orca-customizations.py" <<'EOF'
import orca.debug
import orca.speech
orca.speech.init = lambda *args, **kwargs: None
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
# shellcheck disable=SC2016  # expanded by the inner shell
exec "$top/tools/with_display.sh" bash -c '
  set -euo pipefail
  source "$HERE/../../tools/window_steps.sh"
  fail() { echo "FAIL: $*"; echo "Orca said:"; said | sed "s/^/  /"; exit 1; }
  log=$WORK/orca.log
  touch "$log"
  # What Orca has said, one utterance a line.
  # (each is logged as its text in quotes, then its voice: in braces, in brackets, or None).
  said() { sed -n -E "s/^.* - SPEECH OUTPUT: '"'"'(.*)'"'"' ?(\{.*\}|\[.*\]|None)\$/\1/p" "$log"; }
  # Waits up to 15 s until, after the first $1 utterances, one is exactly $2; prints its number.
  heard_after() {
    local n
    for _ in $(seq 150); do
      n=$(said | tail -n +$(($1 + 1)) | grep -n -x -F -m1 -- "$2" | cut -d: -f1) || true
      [ -n "$n" ] && { echo $(($1 + n)); return 0; }
      sleep 0.1
    done
    return 1
  }
  # Sends the keys after $1, and waits for each of the texts that follow, in order.
  says() {
    local keys=$1 mark
    shift
    mark=$(said | wc -l)
    # shellcheck disable=SC2086  # the keys, a word each
    xdotool key --delay 200 $keys
    for text in "$@"; do
      mark=$(heard_after "$mark" "$text") || fail "after $keys, no \"$text\""
    done
  }
  # Orca runs once per user, whatever the display: another (a desktop'"'"'s own, or the last run'"'"'s
  # still ending) keeps this one from starting.
  for _ in $(seq 50); do pgrep -u "$(id -u)" -x orca >/dev/null || break; sleep 0.1; done
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca runs for this user"
    exit 77
  fi
  # Ended and waited for, so that the next run finds none; killed if it takes more than 5 s.
  stop_orca() {
    [ -n "${orca:-}" ] || return 0
    kill "$orca" 2>/dev/null || true
    (sleep 5; kill -9 "$orca" 2>/dev/null) &
    local watchdog=$!
    wait "$orca" 2>/dev/null || true
    kill "$watchdog" 2>/dev/null || true
  }
  start_accessibility_bus "$WORK"
  trap "stop_orca; kill \$launcher \${app:-} 2>/dev/null || true" EXIT
  orca -u "$WORK/orca" --debug-file="$log" >"$WORK/orca.out" 2>&1 &
  orca=$!
  heard_after 0 "Screen reader on." >/dev/null || { cat "$WORK/orca.out"; fail "Orca did not start"; }
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_cadencor || fail "no main window"
  heard_after 0 "Démarrer ou réactiver check box checked." >/dev/null || fail "the first box was not said"

  says Tab "Jours du démarrage ou du réveil combo box." "Jours de la semaine."
  says Down "Week-ends"
  before=$(said | wc -l)
  says Tab "Heure du démarrage ou du réveil 08:00 spin button."
  ! said | tail -n +$((before + 1)) | grep -q -x selected || fail "the time field said a selection on entering"
  says Up "09:00"

  xdotool mousemove --window "$win" 20 10 click 1
  sleep 0.5
  first="Cadencor votre Mac pour le démarrer, l'"'"'éteindre, le mettre"
  second="en veille ou le réactiver à des heures spécifiques"
  # Opening, Orca reads the texts of three words or more; the whole window, all of them.
  says "Down Return" "À propos de Cadencor dialog $first $second $AUTHOR_LINE $VERSION_LINE."
  says "KP_Add KP_Add" CADENCOR "$first" "$second" "$AUTHOR_LINE" "$VERSION_LINE" "https://cadencor.test"
  says Escape "Heure du démarrage ou du réveil 09:00 spin button."
  wait_windows 1 || fail "Escape left About open"

  xdotool key ctrl+w
  wait_ended || fail "Ctrl+W did not end the program"
  grep -q "wakepoweron MTWRF 8 0" "$CADENCOR_PMSET_STATE" || fail "the schedule changed"
  echo "Orca said:"
  said | sed "s/^/  /"
'
