#!/usr/bin/env bash
# Renders cadencor.svg to the PNGs of a macOS icon set and to Cadencor.icns, with Debian's
# rsvg-convert (librsvg2-bin) and png2icns (icnsutils). The outputs are committed so that a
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
# png2icns takes one picture per pixel size and has no 64-pixel type; macOS draws the few
# sizes without their own picture from the next larger one.
png2icns "$out/Cadencor.icns" "$set"/icon_{16x16,32x32,128x128,256x256,512x512,512x512@2x}.png >/dev/null
