#!/usr/bin/env bash
# The built program on a real X server with a window manager and a real Secret Service, with the
# pmset and sudo stand-ins first on the search path:
#  1. tick and set both rows, "Appliquer", type the password: the schedule reads back as set;
#  2. a second run applies with the remembered password and shows no dialog;
#  3. a run with one parameter only shows "Code correct" and starts no sudo;
#  4. a run with Qt's own -style option applies as a run without parameters;
#  5. Fichier, "Exporter un profil de configuration…" saves the window's schedule as a profile.
# Usage: e2e_apply.sh PROGRAM STANDIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADENCOR_EXE=$1 WORK=$work
export CADENCOR_PMSET_STATE=$work/pmset-state CADENCOR_SUDO_PASSWORD=cadencor CADENCOR_SYSTEM_ROOT=$work/root
: >"$CADENCOR_PMSET_STATE"
# Every sudo the program starts leaves a mark before the stand-in runs.
mkdir "$work/bin"
printf '#!/bin/sh\necho started >>"%s/sudo-runs"\nexec "%s/sudo" "$@"\n' "$work" "$2" >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
: >"$work/sudo-runs"
export PATH="$work/bin:$2:$PATH"
exec "$top/tools/with_display.sh" "$top/tests/support/run_with_keyring.sh" bash "$here/e2e_apply_steps.sh"
