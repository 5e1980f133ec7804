#!/usr/bin/env bash
# A schedule set with the very arguments "Appliquer" hands pmset (repeat_arguments), read back with
# the program's reader (read_schedule), then cancelled with the arguments "Appliquer" sends with
# both rows unticked. It runs the sudo and pmset of the search path: on a Mac, the real ones (the
# workflow's runner is a throwaway machine whose sudo asks no password); in the suite, the
# stand-ins.
# Usage: pmset_round_trip.sh TOOLS_DIR [STANDIN_DIR]
#   TOOLS_DIR holds repeat_arguments and read_schedule; STANDIN_DIR goes first on the search path.
set -euo pipefail
tools=$1
[ $# -lt 2 ] || export PATH="$2:$PATH"
fail() { echo "FAIL: $*"; exit 1; }

# Sets the schedule given in read_schedule's form, and checks that pmset then lists it.
apply_and_read() {  # schedule
  local listed read line
  local -a arguments=()
  listed=$(printf '%s\n' "$1" | "$tools/repeat_arguments")
  # One argument a line; no mapfile, which a Mac's own bash 3.2 lacks.
  while IFS= read -r line; do arguments+=("$line"); done <<<"$listed"
  echo "sudo pmset ${arguments[*]}"
  sudo pmset "${arguments[@]}" || fail "pmset refused the program's arguments"
  pmset -g sched
  read=$(pmset -g sched | "$tools/read_schedule")
  [ "$read" = "$1" ] || fail "pmset holds \"$read\", not \"$1\""
}

# The demo's schedule: wake or start at 8:00 on weekdays, shut down at 23:30 every day.
apply_and_read $'wake wakeorpoweron MTWRF 08:00\noff shutdown MTWRFSU 23:30'
apply_and_read $'wake none\noff none'
echo "pmset took the program's arguments and lists what they say"
