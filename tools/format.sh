#!/usr/bin/env bash
# Formats every C++ file git tracks in place, as the .clang-format at the top says.
# --check changes nothing and fails, naming the places, when a file is not formatted so.
# The style is clang-format's of Debian 12 (version 14): another version may format otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
case "${1:-}" in
  --check) clang-format --dry-run -Werror "${files[@]}" ;;
  "") clang-format -i "${files[@]}" ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
