# Steps for driving Cadencor on an X display, sourced by the scripts that run it under
# tools/with_display.sh. The program is $CADENCOR_EXE.

# Starts the program with the given parameters and waits for its main window: sets app (the
# process), win (the window), WIDTH and HEIGHT, and content_top.
start_cadencor() {
  "$CADENCOR_EXE" "$@" </dev/null &
  app=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cadencor$' | head -n1)
  [ -n "$win" ] || { echo "no main window"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  content_top=$((HEIGHT - 200))  # the content is the lowest 200 points of the window
}

# Clicks at content coordinates of the main window.
click_content() { xdotool mousemove --window "$win" "$1" $((content_top + $2)) click 1; }

click_cancel() { click_content 315 177; }  # "Annuler" at 270,165
click_apply() { click_content 400 177; }   # "Appliquer" at 355,165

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
