#!/usr/bin/env bash
# hdiutil, tried again when it fails: on hosted Macs `hdiutil create` and `detach` now and then
# fail with "Resource busy" and succeed a few seconds later, and CPack, which makes the disk image
# through CPACK_COMMAND_HDIUTIL, runs each once. Standard output is hdiutil's alone (CPack reads
# the mount point in it). CPack shows none of hdiutil's messages unless run with --verbose, so each
# failed try's messages also go to the file CADENCOR_HDIUTIL_LOG names, when it is set.
# Environment: CADENCOR_HDIUTIL the hdiutil to run (/usr/bin/hdiutil), CADENCOR_HDIUTIL_TRIES (4),
# CADENCOR_HDIUTIL_PAUSE seconds between tries (5), CADENCOR_HDIUTIL_LOG.
# Exits with the last try's status.
set -uo pipefail
hdiutil=${CADENCOR_HDIUTIL:-/usr/bin/hdiutil}
tries=${CADENCOR_HDIUTIL_TRIES:-4}
pause=${CADENCOR_HDIUTIL_PAUSE:-5}
log=${CADENCOR_HDIUTIL_LOG:-}
said=$(mktemp) || exit 1
trap 'rm -f "$said"' EXIT

for ((try = 1; ; try++)); do
  "$hdiutil" "$@" 2>"$said"
  status=$?
  cat "$said" >&2
  [ "$status" -ne 0 ] || exit 0
  note="hdiutil ${1:-}: try $try of $tries failed with status $status"
  echo "$note" >&2
  if [ -n "$log" ]; then
    { echo "$note"; cat "$said"; } >>"$log"
  fi
  [ "$try" -lt "$tries" ] || exit "$status"
  sleep "$pause"
  # CPack's `convert` has no -ov: a file the failed try left at its -o would make every later
  # try fail with "File exists".
  if [ "${1:-}" = convert ]; then
    previous=""
    for argument in "$@"; do
      if [ "$previous" = -o ]; then rm -f -- "$argument"; fi
      previous=$argument
    done
  fi
done
