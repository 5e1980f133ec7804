#!/usr/bin/env bash
# The built program on a real X server with a window manager: "Annuler" ends it with status 0.
# Usage: e2e_cancel.sh PROGRAM STANDIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export CADENCOR_EXE=$1
# The program's own folder goes to a scratch data home, not the machine's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
# The pmset stand-in with an empty schedule, which reads well: no message comes first.
export CADENCOR_PMSET_STATE=$XDG_DATA_HOME/pmset-state PATH=$2:$PATH
: >"$CADENCOR_PMSET_STATE"
export TOOLS=$here/../../tools
# shellcheck disable=SC2016  # expanded by the inner shell
"$TOOLS/with_display.sh" bash -c '
  set -euo pipefail
  source "$TOOLS/window_steps.sh"
  start_cadencor
  [ "$WIDTH" -eq "$content_width" ] || { echo "main window is $WIDTH wide"; exit 1; }
  click_cancel
  wait_ended
'
