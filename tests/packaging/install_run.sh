#!/usr/bin/env bash
# The Linux install: `cmake --install` into a scratch prefix gives bin/cadencor and its icon in
# the hicolor theme, and nothing else. On a real X server, with the stand-ins first on the search
# path, the installed program shows its main window under its title and with its icon, with Qt's
# own texts in French, and ends on "Annuler"; without Qt's French translation it starts as well,
# in English.
# Usage: install_run.sh BUILD_DIR STANDIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$1" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -x "$prefix/bin/cadencor" ] || fail "no bin/cadencor"
for points in 16 32 128 256 512; do
  for folder in "${points}x$points:$points" "${points}x$points@2:$((points * 2))"; do
    icon=$prefix/share/icons/hicolor/${folder%:*}/apps/cadencor.png
    [ -f "$icon" ] || fail "no ${icon#"$prefix/"}"
    side=${folder#*:}
    [ "$(identify -format '%wx%h' "$icon")" = "${side}x$side" ] || fail "${icon#"$prefix/"} is not $side pixels wide"
  done
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/cadencor.svg" ] || fail "no scalable icon"
# Nothing beside them: no stand-in, no test program, no library.
extra=$(cd "$prefix" && find . -type f ! -path './share/icons/hicolor/*' ! -path ./bin/cadencor)
[ -z "$extra" ] || fail "installed besides: $extra"

# The installed program has no places file beside it: the build folder has.
export CADENCOR_EXE=$prefix/bin/cadencor PREFIX=$prefix CADENCOR_PLACES=$1/main_window_places.sh
export CADENCOR_PMSET_STATE=$work/pmset-state
cp "$top/tests/standins/sample_schedule" "$CADENCOR_PMSET_STATE"
export PATH="$2:$PATH"
# The program's own folder goes to a scratch data home, not the machine's.
export XDG_DATA_HOME=$work/data
exec "$top/tools/with_display.sh" bash "$here/install_run_steps.sh"
