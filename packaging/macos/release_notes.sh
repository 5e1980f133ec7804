#!/usr/bin/env bash
# The notes of a release: the README's "Install on a Mac" section, without its heading and the
# blank lines around it, with links into the repository made absolute from BASE_URL (the
# release's notes are read on the release's page, where relative links lead nowhere). With
# SIGNATURE, a first paragraph says how this release's image is signed and what a user then sees.
# Usage: release_notes.sh README BASE_URL [developer-id|ad-hoc]
#   (BASE_URL like https://github.com/OWNER/REPO/blob/TAG)
set -euo pipefail
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 README BASE_URL [developer-id|ad-hoc]" >&2; exit 2; }
case ${3:-} in
  "") ;;
  developer-id)
    printf '%s

' "**This release is signed with a Developer ID and notarised by Apple**: macOS opens it at once, \
and the keychain's question after an update does not come back." ;;
  ad-hoc)
    printf '%s

' "**This release is signed ad hoc, not notarised**: a downloaded copy first brings a warning, \
and after each update macOS asks again whether Cadencor may use its keychain entry (below)." ;;
  *) echo "$0: no such signature: $3 (developer-id or ad-hoc)" >&2; exit 2 ;;
esac
awk -v base="${2%/}" '
  function absolute(line,   out, target) {
    out = ""
    while (match(line, /\]\([^)]*\)/)) {
      target = substr(line, RSTART + 2, RLENGTH - 3)
      if (target !~ /^(https?:|mailto:|#)/) target = base "/" target
      out = out substr(line, 1, RSTART - 1) "](" target ")"
      line = substr(line, RSTART + RLENGTH)
    }
    return out line
  }
  # A heading outside code ends the section; "#" lines in code are no headings.
  !fence && /^## / {
    if (inside) exit
    if ($0 == "## Install on a Mac") { inside = 1; found = 1; next }
  }
  /^```/ && inside { fence = !fence }
  !inside { next }
  /^[ \t]*$/ { if (printed) blanks++; next }
  { while (blanks > 0) { print ""; blanks-- } print absolute($0); printed = 1 }
  END { if (!found) { print "no \"## Install on a Mac\" section" > "/dev/stderr"; exit 1 } }
' "$1"
