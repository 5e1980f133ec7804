#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh, unlocked gnome-keyring, so the
# Secret Service is real and nothing of the user's own keyring is touched.
# The keyring daemon takes its name on the bus a moment after it was started; a call made before
# that would have the bus start another one, with the session's first home and a locked keyring.
# So the command starts once the name has its owner.
# shellcheck disable=SC2016  # expanded by the inner shell
exec dbus-run-session -- sh -c '
  HOME=$(mktemp -d) || exit 1
  export HOME XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$HOME"
  trap "rm -rf \"\$HOME\"" EXIT
  printf cadencor | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
  }
  tries=0
  until owned; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "run_with_keyring: the keyring took no name on the bus" >&2; exit 1; }
    sleep 0.05
  done
  "$@"
' run_with_keyring "$@"
