#!/usr/bin/env bash
# Stands in for a Mac's lipo or otool on a fixture bundle: `recorded_macho_tool.sh TOOL ARGS FILE`
# prints FILE.TOOL, the output recorded for that file, when ARGS are what the release checks
# give that tool; else it fails as the tool fails on a file it cannot read.
# Usage: recorded_macho_tool.sh lipo -archs FILE | recorded_macho_tool.sh otool -arch all -l FILE
set -euo pipefail
tool=$1
shift
file=${!#}
case "$tool $*" in
  "lipo -archs $file" | "otool -arch all -l $file") ;;
  *) echo "recorded_macho_tool.sh: nothing recorded for $tool $*" >&2; exit 64 ;;
esac
if [ ! -f "$file.$tool" ]; then
  echo "fatal error: $tool: can't figure out the architecture type of: $file" >&2
  exit 1
fi
cat "$file.$tool"
