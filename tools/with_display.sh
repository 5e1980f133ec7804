#!/usr/bin/env bash
# Runs a command on a private virtual display with a window manager (a real X server, so windows
# get frames and focus as on a desktop), and a private session bus when there is none.
# Set CADENCOR_USE_DISPLAY=1 to use $DISPLAY instead, and CADENCOR_DISPLAY_WM=none for no window
# manager (the benchmarks: top-level windows are then the root's own children, whose maps a
# watcher on the root sees).
set -euo pipefail
if [[ -n "${DISPLAY:-}" && "${CADENCOR_USE_DISPLAY:-0}" == 1 ]]; then
  exec "$@"
fi
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  kill "${wm:-}" "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$tmp/display" ]] && break; sleep 0.1; done
[[ -s "$tmp/display" ]] || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
if [[ "${CADENCOR_DISPLAY_WM:-openbox}" != none ]]; then
  openbox >/dev/null 2>&1 &
  wm=$!
  # The window manager announces itself on the root window once it manages windows.
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
status=0
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  # A private session bus too, one that activates nothing: no bus or keyring daemon is
  # autolaunched to outlive the run or to touch the keyrings in $HOME.
  dbus-run-session --config-file="$(dirname "$0")/bare_session.conf" -- "$@" || status=$?
else
  "$@" || status=$?
fi
exit "$status"
