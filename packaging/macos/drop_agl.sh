#!/usr/bin/env bash
# Takes AGL out of what an installed Qt 6.5 links its GUI with, for an SDK that no longer has the
# framework (Xcode 26 and later): Qt's FindWrapOpenGL.cmake adds "-framework AGL" to
# WrapOpenGL::WrapOpenGL, which Qt6::Gui passes on to every program. Qt's own later fix changes
# only its build files, and Apple's notes say that AGL can simply be dropped: Qt uses none of it.
# Idempotent; fails when the file is not the one this knows.
# Usage: drop_agl.sh QT_FOLDER   (the folder holding lib/cmake/Qt6)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 QT_FOLDER" >&2; exit 2; }
file=$1/lib/cmake/Qt6/FindWrapOpenGL.cmake
[ -f "$file" ] || { echo "no $file" >&2; exit 1; }
# shellcheck disable=SC2016 # CMake's variable, not the shell's
line='target_link_libraries(WrapOpenGL::WrapOpenGL INTERFACE ${__opengl_agl_fw_path})'
taken=0
if grep -qF -- "$line" "$file"; then
  grep -vF -- "$line" "$file" >"$file.new"
  cat "$file.new" >"$file"
  rm "$file.new"
  taken=1
fi
if grep -qi 'target_link_libraries.*agl' "$file"; then
  echo "$file links AGL in a way this does not know" >&2
  exit 1
fi
if [ "$taken" = 1 ]; then echo "AGL taken out of $file"; else echo "$file links no AGL"; fi
