#!/usr/bin/env bash
# The first start of a built Cadencor as a user's Mac makes it: from where it lies (the mounted
# disk image), with nothing of the build machine to lean on. The environment is cleared (no Qt
# variables, the system's PATH alone), the folders -a names (the build machine's Qt and libraries)
# are moved aside for the start and put back after, and dyld lists every image it loads
# (DYLD_PRINT_LIBRARIES). Fails when the program is not running after SECONDS, when dyld listed
# nothing (the hardened runtime ignores DYLD_* variables: run this on a build that allows them),
# when no image came from INSIDE, or when any came from outside INSIDE, /System and /usr/lib.
# The program runs through arch, which sets its environment itself: a DYLD_* variable given to a
# system program is dropped before that program runs, and so never reaches its child. After
# SECONDS it is sent SIGTERM, and SIGKILL if it has not ended GRACE seconds later (which fails).
# Written for the Mac's bash 3.2: no bash 4 constructs, and no "${a[@]}" of an empty array.
# Usage: first_start.sh [-p arm64|x86_64] [-s SECONDS] [-a FOLDER]... INSIDE EXECUTABLE [ARGUMENT...]
set -euo pipefail
processor=$(uname -m)
seconds=5
aside=()
while getopts p:s:a: option; do
  case $option in
    p) processor=$OPTARG ;;
    s) seconds=$OPTARG ;;
    a) aside+=("$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 2 ] || { echo "usage: $0 [-p arm64|x86_64] [-s SECONDS] [-a FOLDER]... INSIDE EXECUTABLE [ARGUMENT...]" >&2; exit 2; }
inside=${1%/}
executable=$2
shift 2
inside_real=$(cd "$inside" && pwd -P)
executable_real=$(cd "$(dirname "$executable")" && pwd -P)/$(basename "$executable")

log=$(mktemp)
moved=()
pid=""
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  for folder in ${moved[@]+"${moved[@]}"}; do mv "$folder.aside" "$folder"; done
  rm -f "$log"
}
trap finish EXIT
for folder in ${aside[@]+"${aside[@]}"}; do
  folder=${folder%/}
  if [ -e "$folder" ]; then
    mv "$folder" "$folder.aside"
    moved+=("$folder")
    echo "moved aside for the start: $folder"
  fi
done

arch "-$processor" -c -e "HOME=$HOME" -e "USER=${USER:-$(id -un)}" -e "TMPDIR=${TMPDIR:-/tmp}" \
  -e PATH=/usr/bin:/bin:/usr/sbin:/sbin -e DYLD_PRINT_LIBRARIES=1 "$executable" "$@" 2>"$log" &
pid=$!
sleep "$seconds"
problems=()
grace=5
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  # The program ends on its own within a few seconds of SIGTERM; past the grace it is killed, so
  # that the wait below always ends.
  waited=0
  while [ "$waited" -lt $((grace * 2)) ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.5
    waited=$((waited + 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    problems+=("the program had not ended $grace s after SIGTERM: killed")
  fi
  wait "$pid" 2>/dev/null || true
else
  status=0
  wait "$pid" || status=$?
  problems+=("the program was not running after $seconds s (status $status)")
fi
pid=""

# dyld's lines for each image it loads, the image's UUID in capitals or "no uuid" before its path:
# "dyld[PID]: <UUID> PATH" from macOS 12 on (dyld 4); on macOS 11, "dyld: loaded: <UUID> PATH"
# (dyld 2) or "dyld: <UUID> PATH" (dyld 3), either without "<UUID> " for an image that has none.
uuid='[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}'
since_12="^dyld\[[0-9]+\]: <($uuid|no uuid)> (/.*)\$"
on_11="^dyld: (loaded: )?(<$uuid> )?(/.*)\$"
loaded=0
from_inside=0
outside=()
while IFS= read -r line; do
  if [[ $line =~ $since_12 ]]; then
    image=${BASH_REMATCH[2]}
  elif [[ $line =~ $on_11 ]]; then
    image=${BASH_REMATCH[3]}
  else
    continue
  fi
  loaded=$((loaded + 1))
  case $image in
    "$inside"/* | "$inside_real"/*)
      [ "$image" = "$executable" ] || [ "$image" = "$executable_real" ] || from_inside=$((from_inside + 1)) ;;
    /System/* | /usr/lib/*) ;;
    *) outside+=("$image") ;;
  esac
done <"$log"
if [ "$loaded" -eq 0 ]; then
  problems+=("dyld listed no image: DYLD_PRINT_LIBRARIES did not reach the program (a hardened runtime ignores it)")
elif [ "$from_inside" -eq 0 ]; then
  problems+=("no library came from $inside")
fi
for image in ${outside[@]+"${outside[@]}"}; do problems+=("loaded from outside $inside, /System and /usr/lib: $image"); done

echo "$processor: $loaded images loaded, $from_inside libraries from $inside"
if [ ${#problems[@]} -gt 0 ]; then
  echo "What the program said, apart from dyld:"
  grep -Ev '^dyld(\[[0-9]+\])?: ' "$log" || true
  printf 'FAIL: %s\n' "${problems[@]}" >&2
  exit 1
fi
