#!/usr/bin/env bash
# Prints the processor time an idle Cadencor uses over ten seconds on a real X server.
# Usage: idle_cpu.sh PROGRAM [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export CADENCOR_EXE=$1 IDLE_SECONDS=${2:-10}
# The program's own folder goes to a scratch data home, not the machine's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
"$here/../../tools/with_display.sh" bash -c '
  set -euo pipefail
  "$CADENCOR_EXE" </dev/null & app=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Cadencor$" | head -n1)
  sleep 1
  ticks() { awk "{print \$14 + \$15}" "/proc/$app/stat"; }
  hz=$(getconf CLK_TCK)
  before=$(ticks)
  sleep "$IDLE_SECONDS"
  after=$(ticks)
  echo "idle CPU time over ${IDLE_SECONDS} s: $(( (after - before) * 1000 / hz )) ms (user+system, $((after - before)) ticks at $hz Hz)"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove --window "$win" 315 $((HEIGHT - 23)) click 1
  wait "$app"
'
