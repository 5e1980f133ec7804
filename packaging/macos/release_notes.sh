#!/usr/bin/env bash
# The notes of a release: the README's "Install on a Mac" section, without its heading and the
# blank lines around it, with links into the repository made absolute from BASE_URL (the
# release's notes are read on the release's page, where relative links lead nowhere).
# Usage: release_notes.sh README BASE_URL   (BASE_URL like https://github.com/OWNER/REPO/blob/TAG)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 README BASE_URL" >&2; exit 2; }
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
