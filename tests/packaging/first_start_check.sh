#!/usr/bin/env bash
# The Mac workflow's first start (packaging/macos/first_start.sh), run here with a stand-in for
# macOS's arch and stand-in programs that print what dyld prints with DYLD_PRINT_LIBRARIES.
# Usage: first_start_check.sh FIRST_START
set -euo pipefail
first_start=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# macOS's arch: -ARCH, -c (an empty environment), -e NAME=VALUE; then it becomes the program.
mkdir "$work/bin"
cat >"$work/bin/arch" <<'ARCH'
#!/usr/bin/env bash
set -euo pipefail
clear=0
settings=()
while [ $# -gt 0 ]; do
  case $1 in
    -arm64 | -x86_64) shift ;;
    -c) clear=1; shift ;;
    -e) settings+=("$2"); shift 2 ;;
    -*) echo "arch: unknown option $1" >&2; exit 1 ;;
    *) break ;;
  esac
done
if [ "$clear" = 1 ]; then exec env -i "${settings[@]}" "$@"; fi
exec env "${settings[@]}" "$@"
ARCH
chmod +x "$work/bin/arch"

# The mounted image: a link to the folder the image really is, as /tmp is on a Mac.
mkdir -p "$work/image/Cadencor.app/Contents/MacOS" "$work/runner/Qt"
ln -s "$work/image" "$work/mounted"
program=$work/mounted/Cadencor.app/Contents/MacOS/Cadencor
frameworks=$work/mounted/Cadencor.app/Contents/Frameworks
real_frameworks=$work/image/Cadencor.app/Contents/Frameworks

# program LINES [STATUS]: a stand-in that prints LINES (dyld's, one a line) on standard error,
# notes its environment and whether the runner's Qt is there, then runs until killed, or ends
# at once with STATUS.
program() {
  cat >"$program" <<PROGRAM
#!/bin/bash
printf '%s\n' $1 >&2
env >"$work/environment"
if [ -e "$work/runner/Qt" ]; then echo present >"$work/qt"; else echo aside >"$work/qt"; fi
${2:+exit $2}
exec sleep 30
PROGRAM
  chmod +x "$program"
}

# start: the first start on the stand-in; sets status and said.
start() {
  status=0
  said=$(PATH="$work/bin:$PATH" QT_PLUGIN_PATH=$work/runner/Qt/plugins DYLD_LIBRARY_PATH=$work/runner/Qt/lib \
    "$first_start" -s 1 -a "$work/runner/Qt" "$work/mounted" "$program" --dry-run 2>&1) || status=$?
}
inside_lines="dyld[7]:\ $program dyld[7]:\ $frameworks/QtCore.framework/Versions/A/QtCore \
dyld[7]:\ /usr/lib/libc++.1.dylib dyld[7]:\ /System/Library/Frameworks/Cocoa.framework/Versions/A/Cocoa"

program "$inside_lines"
start
[ "$status" -eq 0 ] || fail "a start that loads the bundle's and the system's: status $status: $said"
grep -q "4 images loaded, 1 libraries from" <<<"$said" || fail "the count is not said: $said"
grep -q '^PATH=/usr/bin:/bin:/usr/sbin:/sbin$' "$work/environment" || fail "the program had another PATH"
grep -q '^DYLD_PRINT_LIBRARIES=1$' "$work/environment" || fail "dyld was not asked to list the images"
! grep -q '^QT_\|^DYLD_LIBRARY_PATH' "$work/environment" || fail "the caller's Qt variables reached the program"
[ "$(cat "$work/qt")" = aside ] || fail "the runner's Qt was there during the start"
[ -d "$work/runner/Qt" ] || fail "the runner's Qt was not put back"

# Rows: what | dyld's lines | the stand-in's status (empty: it runs) | pass or fail | a line said
rows=(
  "an image from the mount's real folder, as dyld may name it|dyld[7]:\ $real_frameworks/QtGui.framework/Versions/A/QtGui||pass|1 libraries from"
  "macOS 11's dyld|dyld:\ loaded:\ $frameworks/QtCore.framework/Versions/A/QtCore||pass|1 images loaded"
  "a library from the build machine's Qt|dyld[7]:\ $frameworks/QtCore.framework/Versions/A/QtCore \
dyld[7]:\ $work/runner/Qt/lib/QtGui.framework/Versions/A/QtGui||fail|loaded from outside .*: $work/runner/Qt/lib/QtGui"
  "a library from Homebrew|dyld[7]:\ /opt/homebrew/lib/libplist-2.0.4.dylib dyld[7]:\ $frameworks/QtCore||fail|\
outside .*: /opt/homebrew/lib/libplist-2.0.4.dylib"
  "dyld lists nothing, as under the hardened runtime|started||fail|dyld listed no image"
  "only the program itself from the image|dyld[7]:\ $program dyld[7]:\ /usr/lib/libc++.1.dylib||fail|no library came from"
  "the program ends at once|dyld[7]:\ $frameworks/QtCore|3|fail|not running after 1 s (status 3)"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what lines ends expected line <<<"$row"
  program "$lines" "$ends"
  start
  if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then fail "$what: status $status: $said"; fi
  if [ "$expected" = fail ] && [ "$status" -eq 0 ]; then fail "$what: passed: $said"; fi
  grep -q -- "$line" <<<"$said" || fail "$what: did not say \"$line\": $said"
  [ -d "$work/runner/Qt" ] || fail "$what: the runner's Qt was not put back"
done
echo "the first start fails on an image from outside the bundle and the system, and on a start that cannot tell"
