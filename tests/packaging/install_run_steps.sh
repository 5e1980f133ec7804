# shellcheck shell=bash
# start_cadencor passes its parameters to the program; this one gets none.
# shellcheck disable=SC2119
# Steps of install_run.sh, run on its display: the program is $CADENCOR_EXE, installed in $PREFIX.
set -euo pipefail
# shellcheck source=../../tools/window_steps.sh
source "$(dirname "$0")/../../tools/window_steps.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Opens the wake time field's context menu, prints its width, which the language sets, and
# closes it again.
menu_window() { xdotool search --onlyvisible --classname '^cadencor$' | grep -vx "$win" | head -n1 || true; }
context_menu_width() {
  local menu="" width
  click_gadget wake_time 3
  for _ in $(seq 50); do
    menu=$(menu_window)
    [ -z "$menu" ] || break
    sleep 0.1
  done
  [ -n "$menu" ] || fail "no context menu"
  eval "$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^WIDTH=/width=/p')"
  xdotool key Escape
  for _ in $(seq 50); do
    [ -n "$(menu_window)" ] || break
    sleep 0.1
  done
  echo "$width"
}

start_cadencor || fail "no main window"
sleep 0.5  # the window takes clicks a moment after it shows
icon=$(xprop -id "$win" _NET_WM_ICON)
for size in 16 32 64 128; do
  grep -q "Icon ($size x $size)" <<<"$icon" || fail "no $size-pixel window icon"
done
french=$(context_menu_width)
click_cancel
wait_ended

# Qt reads a qt.conf beside the program: this one sends it to a translations folder without
# French, the rest where Qt is.
mkdir "$PREFIX/no-translations"
printf "[Paths]\nPrefix = %s\nPlugins = %s\nTranslations = %s\n" "$(qtpaths6 --query QT_INSTALL_PREFIX)" \
  "$(qtpaths6 --query QT_INSTALL_PLUGINS)" "$PREFIX/no-translations" >"$PREFIX/bin/qt.conf"
start_cadencor || fail "no main window without the French translation"
sleep 0.5
english=$(context_menu_width)
click_cancel
wait_ended
# "Tout sélectionner" is longer than "Select All": a context menu as wide in both runs was not
# in French in the first.
[ "$french" -gt "$english" ] || fail "context menu $french points wide in French, $english without the translation"
echo "context menu: $french points wide in French, $english without the translation"
