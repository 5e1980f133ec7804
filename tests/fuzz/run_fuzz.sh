#!/bin/sh
# Builds the libFuzzer targets with clang in their own build folder and runs each for a bounded
# time; fails on the first crash. CADENCOR_FUZZ_SECONDS (default 60) sets the time per target,
# CADENCOR_FUZZ_BUILD (default build-fuzz in the source tree) the folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${CADENCOR_FUZZ_BUILD:-$root/build-fuzz}
seconds=${CADENCOR_FUZZ_SECONDS:-60}
targets="fuzz_parse_schedule fuzz_integer_of_text"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCADENCOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets

for target in $targets; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  case $target in
    fuzz_parse_schedule)
      printf 'Repeating power events:\n  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day\n' >"$corpus/seed-listing"
      printf '  sleep at 12:05AM weekends  restart at 0:30AM Monday' >"$corpus/seed-off" ;;
    fuzz_integer_of_text)
      # shellcheck disable=SC2016  # a literal $, the hexadecimal sign
      printf ' -$7fffFFFF' >"$corpus/seed-hex"
      printf '+%%1011' >"$corpus/seed-binary" ;;
  esac
  echo "== $target for ${seconds}s"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$corpus"
done
echo "fuzzing done: no crash"
