# shellcheck shell=bash
# Steps for driving Cadencor on an X display, sourced by the scripts that run it under
# tools/with_display.sh. The program is $CADENCOR_EXE; where its gadgets lie comes from the
# main_window_places.sh the build writes beside it, or from $CADENCOR_PLACES.

# Starts the program with the given parameters and waits for its main window: sets app (the
# process), win (the window), WIDTH and HEIGHT, content_top, and the places: content_width,
# content_height and place_<gadget>="x y w h".
start_cadencor() {
  local places=${CADENCOR_PLACES:-$(dirname "$CADENCOR_EXE")/main_window_places.sh}
  [ -f "$places" ] || { echo "no $places: the build writes it"; return 1; }
  # shellcheck source=/dev/null
  source "$places"
  "$CADENCOR_EXE" "$@" </dev/null &
  app=$!
  win=$(find_window Cadencor)
  [ -n "$win" ] || { echo "no main window"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  # The content is the lowest part of the window; content_height comes from the places.
  # shellcheck disable=SC2154
  content_top=$((HEIGHT - content_height))
}

# Clicks at content coordinates of the main window, with the left button or the one given.
click_content() { xdotool mousemove --window "$win" "$1" $((content_top + $2)) click "${3:-1}"; }

# Clicks a gadget by its name in the places (cancel, wake_enable, off_time...), 10 points in from
# its left edge at mid-height: on a check box's box, in a time field's text.
click_gadget() {
  local place="place_$1" x y h
  [ -n "${!place:-}" ] || { echo "no gadget $1"; return 1; }
  read -r x y _ h <<<"${!place}"
  click_content $((x + 10)) $((y + h / 2)) "${2:-1}"
}

click_cancel() { click_gadget cancel; }
click_apply() { click_gadget apply; }

# Waits up to 15 s for the program to end; fails when it is still running or ends with another
# status than 0.
wait_ended() {
  for _ in $(seq 150); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then
    echo "still running"
    kill "$app"
    return 1
  fi
  local status=0
  wait "$app" || status=$?
  echo "exit status $status"
  [ "$status" -eq 0 ]
}

# Waits up to 20 s for a visible window titled exactly $1 and prints its identifier, or nothing.
# Searched again and again rather than with --sync: a window that goes while xdotool walks the
# tree (a menu's popup, a tooltip) makes that search fail at once.
find_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || found=""
    [ -n "$found" ] && break
    sleep 0.2
  done
  echo "$found"
}

# For LeakSanitizer, when the program runs under it: excuses what Qt's own GUI library allocated
# and never freed, writing the suppressions it needs into the folder $1. Qt's AT-SPI bridge (6.4's
# QSpiApplicationAdaptor) holds a copy of each key event until the registry has answered for it,
# and frees none it still holds when it is destroyed, nor one whose window was closed meanwhile:
# a key pressed as the program ends is reported at exit. Each allocation then keeps two frames, so
# that only those whose allocating caller is that library are excused, with what they hold; one
# the program's own code made is still reported.
excuse_toolkit_key_copies() {
  local supp=$1/lsan.supp given
  given=$(tr : '\n' <<<"${LSAN_OPTIONS:-}" | sed -n 's/^suppressions=//p' | tail -n1)
  { [ -z "$given" ] || cat "$given"; echo "leak:libQt6Gui.so"; } >"$supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_context_size=2"
}

# Waits up to 20 s for the program to show exactly $1 windows (its untitled About window among
# them); fails with how many it shows.
wait_windows() {
  local shown=0
  for _ in $(seq 100); do
    shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l) || shown=0
    [ "$shown" -eq "$1" ] && return 0
    sleep 0.2
  done
  echo "$shown windows shown, not $1"
  return 1
}

# Starts the accessibility bus of this session, and its registry, and waits until it answers;
# sets launcher to its PID, for the caller to end. Qt's key copies are excused for the program
# (excuse_toolkit_key_copies, in the folder $1).
start_accessibility_bus() {
  excuse_toolkit_key_copies "$1"
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  # shellcheck disable=SC2034  # the caller's, to end the bus
  launcher=$!
  for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
    sleep 0.1
  done
}
