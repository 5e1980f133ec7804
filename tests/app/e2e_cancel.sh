#!/usr/bin/env bash
# The built program on a real X server with a window manager: "Annuler" ends it with status 0.
# Usage: e2e_cancel.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export CADENCOR_EXE=$1
# The program's own folder goes to a scratch data home, not the machine's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
"$here/../../tools/with_display.sh" bash -c '
  set -euo pipefail
  "$CADENCOR_EXE" </dev/null & app=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Cadencor$" | head -n1)
  [ -n "$win" ] || { echo "no main window"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH" -eq 450 ] || { echo "main window is $WIDTH wide"; exit 1; }
  # The content area is the lowest 200 points of the window; "Annuler" sits at 270,165 in it.
  xdotool mousemove --window "$win" 315 $((HEIGHT - 200 + 177)) click 1
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then echo "still running after Annuler"; kill "$app"; exit 1; fi
  status=0; wait "$app" || status=$?
  echo "exit status $status"
  [ "$status" -eq 0 ]
'
