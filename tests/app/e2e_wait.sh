#!/usr/bin/env bash
# The built program on a real X server with a window manager, while sudo says nothing for
# seconds (as macOS's sudo while its Touch ID sheet is open): the window answers the desktop's
# pings all along, and a click on "Annuler" given meanwhile is not acted on, then or afterwards.
# Usage: e2e_wait.sh PROGRAM STANDIN_DIR PING_WINDOW
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADENCOR_EXE=$1 PING_WINDOW=$3 WORK=$work
export CADENCOR_PMSET_STATE=$work/pmset-state CADENCOR_SUDO_PASSWORD=cadencor CADENCOR_SYSTEM_ROOT=$work/root
export XDG_DATA_HOME=$work/data
: >"$CADENCOR_PMSET_STATE"
# A sudo that keeps silent 4 s before its prompt.
mkdir "$work/bin"
printf '#!/bin/sh\nsleep 4\nexec "%s/sudo" "$@"\n' "$2" >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
export PATH="$work/bin:$2:$PATH"
exec "$top/tools/with_display.sh" bash "$here/e2e_wait_steps.sh"
