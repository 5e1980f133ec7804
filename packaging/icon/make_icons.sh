#!/usr/bin/env bash
# Renders cadencor.svg to the PNGs of a macOS icon set with Debian's rsvg-convert (librsvg2-bin),
# and writes them into Cadencor.icns with write_icns.py. The outputs are committed so that a
# build needs neither tool: run this again after changing the drawing, and commit what it makes.
# Usage: make_icons.sh [OUTPUT_FOLDER]   (default: this folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
set=$out/Cadencor.iconset
mkdir -p "$set"
# The icon set's names: each size in points, once at one pixel per point and once at two.
for points in 16 32 128 256 512; do
  rsvg-convert -w "$points" -h "$points" "$here/cadencor.svg" -o "$set/icon_${points}x${points}.png"
  rsvg-convert -w $((points * 2)) -h $((points * 2)) "$here/cadencor.svg" -o "$set/icon_${points}x${points}@2x.png"
done
python3 "$here/write_icns.py" "$set" "$out/Cadencor.icns"
