#!/bin/sh
# A sudo for the "Appliquer" benchmark that answers at once: Debian's dialogue for
# SUDO_PROMPT=Password: (PAM's prompt "Password: " without a line feed, one password line read,
# "Sorry, try again." and a new prompt after a wrong one, three tries), then the command.
# Installed as "sudo" on the benchmark's search path; BENCH_SUDO_PASSWORD is the password it takes.
[ "$1" = -S ] && shift
tries=0
while :; do
  printf 'Password: ' >&2
  IFS= read -r answer || { printf 'sudo: no password was provided\n' >&2; exit 1; }
  [ "$answer" = "$BENCH_SUDO_PASSWORD" ] && break
  tries=$((tries + 1))
  [ "$tries" -lt 3 ] || { printf 'sudo: 3 incorrect password attempts\n' >&2; exit 1; }
  printf 'Sorry, try again.\n' >&2
done
exec "$@"
