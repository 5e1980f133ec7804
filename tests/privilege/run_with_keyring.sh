#!/bin/sh
# Runs a command inside a private D-Bus session with a fresh, unlocked gnome-keyring, so the
# Secret Service is real and nothing of the user's own keyring is touched.
# shellcheck disable=SC2016  # expanded by the inner shell
exec dbus-run-session -- sh -c '
  HOME=$(mktemp -d) || exit 1
  export HOME XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$HOME"
  trap "rm -rf \"\$HOME\"" EXIT
  printf cadencor | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  "$@"
' run_with_keyring "$@"
