#!/usr/bin/env bash
# Prints the processor time an idle Cadencor uses over ten seconds on a real X server. A CTest
# entry labelled bench runs it.
# Usage: idle_cpu.sh PROGRAM [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export CADENCOR_EXE=$1 IDLE_SECONDS=${2:-10}
# The program's own folder goes to a scratch data home, not the machine's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
# The pmset stand-in built beside the program, with an empty schedule: without a pmset the
# program would first say that the schedule cannot be read.
standins=$(cd "$(dirname "$1")" && pwd)/standins/bin
export CADENCOR_PMSET_STATE=$XDG_DATA_HOME/pmset-state PATH=$standins:$PATH
: >"$CADENCOR_PMSET_STATE"
export TOOLS=$here/../../tools
# shellcheck disable=SC2016  # expanded by the inner shell
"$TOOLS/with_display.sh" bash -c '
  set -euo pipefail
  source "$TOOLS/window_steps.sh"
  start_cadencor
  sleep 1
  ticks() { awk "{print \$14 + \$15}" "/proc/$app/stat"; }
  hz=$(getconf CLK_TCK)
  before=$(ticks)
  sleep "$IDLE_SECONDS"
  after=$(ticks)
  echo "idle CPU time over ${IDLE_SECONDS} s: $(( (after - before) * 1000 / hz )) ms (user+system, $((after - before)) ticks at $hz Hz)"
  click_cancel
  wait_ended >/dev/null
'
