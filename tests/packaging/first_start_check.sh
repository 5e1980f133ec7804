#!/usr/bin/env bash
# The Mac workflow's first start (packaging/macos/first_start.sh), run here with a stand-in for
# macOS's arch and stand-in programs that print what dyld prints with DYLD_PRINT_LIBRARIES.
# Written, as the script it tests, for the Mac's bash 3.2 too.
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
if [ "$clear" = 1 ]; then exec env -i ${settings[@]+"${settings[@]}"} "$@"; fi
exec env ${settings[@]+"${settings[@]}"} "$@"
ARCH
chmod +x "$work/bin/arch"

# The mounted image: a link to the folder the image really is, as /tmp is on a Mac.
mkdir -p "$work/image/Cadencor.app/Contents/MacOS" "$work/runner/Qt"
ln -s "$work/image" "$work/mounted"
program=$work/mounted/Cadencor.app/Contents/MacOS/Cadencor
frameworks=$work/mounted/Cadencor.app/Contents/Frameworks
real_frameworks=$work/image/Cadencor.app/Contents/Frameworks

# program LINES [HOW]: a stand-in that prints LINES ("&" between two) on standard error as dyld
# does, notes its environment and whether the runner's Qt is there, then runs until SIGTERM; HOW
# is a status to end with at once, or "deaf" for one that ignores SIGTERM.
program() {
  printf '%s\n' "$1" | tr '&' '\n' >"$work/lines"
  local ending="exec sleep 30"
  case ${2:-} in
    "") ;;
    deaf) ending="trap '' TERM; exec sleep 30" ;;
    *) ending="exit $2" ;;
  esac
  cat >"$program" <<PROGRAM
#!/bin/bash
cat "$work/lines" >&2
env >"$work/environment"
if [ -e "$work/runner/Qt" ]; then echo present >"$work/qt"; else echo aside >"$work/qt"; fi
$ending
PROGRAM
  chmod +x "$program"
}

# start: the first start on the stand-in; sets status and said.
start() {
  status=0
  said=$(PATH="$work/bin:$PATH" QT_PLUGIN_PATH=$work/runner/Qt/plugins DYLD_LIBRARY_PATH=$work/runner/Qt/lib \
    "$first_start" -s 1 -a "$work/runner/Qt" "$work/mounted" "$program" --dry-run 2>&1) || status=$?
}

# dyld's lines as its sources print them (DYLD_PRINT_LIBRARIES): dyld 4, from macOS 12 on, in
# Loader::logLoad, "dyld[%d]: " then "<%s> %s" (the UUID in capitals, or "no uuid"); on macOS 11
# dyld 2, "dyld: loaded: <%s> %s" or "dyld: loaded: %s" for an image without a UUID, and dyld 3
# "dyld: <%s> %s" or "dyld: %s".
uuid_program=4C4C4436-5555-3144-A1B5-3A2F9D0E6B71
uuid_qtcore=0B1E3F6A-2C4D-3E5F-8A9B-C0D1E2F3A4B5
uuid_libcxx=A3C5E7F9-1B2D-3F4A-9C8E-7D6B5A4F3E2D
uuid_cocoa=6F1D2C3B-4A59-3867-9E8D-1C2B3A4F5E6D
since_12="dyld[7]: <$uuid_program> $program&dyld[7]: <$uuid_qtcore> $frameworks/QtCore.framework/Versions/A/QtCore\
&dyld[7]: <$uuid_libcxx> /usr/lib/libc++.1.dylib\
&dyld[7]: <$uuid_cocoa> /System/Library/Frameworks/Cocoa.framework/Versions/A/Cocoa"

program "$since_12"
start
[ "$status" -eq 0 ] || fail "a start that loads the bundle's and the system's: status $status: $said"
grep -q "4 images loaded, 1 libraries from" <<<"$said" || fail "the count is not said: $said"
grep -q '^PATH=/usr/bin:/bin:/usr/sbin:/sbin$' "$work/environment" || fail "the program had another PATH"
grep -q '^DYLD_PRINT_LIBRARIES=1$' "$work/environment" || fail "dyld was not asked to list the images"
! grep -q '^QT_\|^DYLD_LIBRARY_PATH' "$work/environment" || fail "the caller's Qt variables reached the program"
[ "$(cat "$work/qt")" = aside ] || fail "the runner's Qt was there during the start"
[ -d "$work/runner/Qt" ] || fail "the runner's Qt was not put back"

# Rows: what | dyld's lines ("&" between two) | how the stand-in ends (empty: on SIGTERM) |
#       pass or fail | a line said
qtgui=QtGui.framework/Versions/A/QtGui
rows=(
  "macOS 12 and later, an image without a UUID|dyld[7]: <no uuid> $frameworks/libplist-2.0.4.dylib||pass|\
1 images loaded, 1 libraries from"
  "macOS 11's dyld 2|dyld: loaded: <$uuid_program> $program&dyld: loaded: <$uuid_qtcore> $frameworks/$qtgui\
&dyld: loaded: <$uuid_libcxx> /usr/lib/libc++.1.dylib||pass|3 images loaded, 1 libraries from"
  "macOS 11's dyld 2, an image without a UUID|dyld: loaded: $frameworks/libplist-2.0.4.dylib||pass|1 libraries from"
  "macOS 11's dyld 3|dyld: <$uuid_qtcore> $frameworks/$qtgui&dyld: /usr/lib/libc++.1.dylib||pass|2 images loaded"
  "an image from the mount's real folder, as dyld may name it|dyld[7]: <$uuid_qtcore> $real_frameworks/$qtgui||pass|\
1 libraries from"
  "a library from the build machine's Qt|dyld[7]: <$uuid_qtcore> $frameworks/$qtgui\
&dyld[7]: <$uuid_cocoa> $work/runner/Qt/lib/$qtgui||fail|loaded from outside .*: $work/runner/Qt/lib/QtGui"
  "a library from Homebrew on Apple silicon|dyld[7]: <no uuid> /opt/homebrew/lib/libplist-2.0.4.dylib\
&dyld[7]: <$uuid_qtcore> $frameworks/$qtgui||fail|outside .*: /opt/homebrew/lib/libplist-2.0.4.dylib"
  "a library from Homebrew on Intel, on macOS 11|dyld: loaded: <$uuid_qtcore> /usr/local/lib/libplist-2.0.4.dylib\
&dyld: loaded: <$uuid_cocoa> $frameworks/$qtgui||fail|outside .*: /usr/local/lib/libplist-2.0.4.dylib"
  "dyld lists nothing, as under the hardened runtime|started||fail|dyld listed no image"
  "a line in dyld's form before its UUIDs|dyld[7]: $frameworks/$qtgui||fail|dyld listed no image"
  "only the program itself from the image|dyld[7]: <$uuid_program> $program&dyld[7]: <$uuid_libcxx> /usr/lib/libc++.1.dylib||\
fail|no library came from"
  "the program ends at once|dyld[7]: <$uuid_qtcore> $frameworks/$qtgui|3|fail|not running after 1 s (status 3)"
  "the program ignores SIGTERM|dyld[7]: <$uuid_qtcore> $frameworks/$qtgui|deaf|fail|not ended 5 s after SIGTERM: killed"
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
echo "the first start reads dyld's lines of macOS 11 and 12 on, and fails on an image from outside the bundle and the system, and on a start that cannot tell"
