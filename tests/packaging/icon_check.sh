#!/usr/bin/env bash
# The committed icon: Cadencor.icns holds a picture at every pixel size macOS draws from it, and
# the icon set and the .icns show what make_icons.sh makes of the drawing today (a changed
# drawing whose outputs were not made again fails here).
# Usage: icon_check.sh ICON_FOLDER
set -euo pipefail
icons=$1
fail() { echo "FAIL: $*"; exit 1; }

listing=$(icns2png -l "$icons/Cadencor.icns")
for size in 16x16 32x32 128x128 256x256 512x512 1024x1024; do
  grep -q " $size 32-bit icon" <<<"$listing" || { echo "$listing"; fail "Cadencor.icns has no $size picture"; }
done
# The small sizes of the old types draw their transparency from a mask of their own.
for size in 16x16 32x32 128x128; do
  grep -q " $size 8-bit mask" <<<"$listing" || { echo "$listing"; fail "Cadencor.icns has no $size mask"; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Pictures match when fewer than 1 pixel in 200 differs by more than 3% (room for a different
# version of the renderer, none for a changed drawing).
same_picture() {  # made, committed
  local width height size differing status=0
  read -r width height < <(identify -format '%w %h\n' "$1")
  size=$(identify -format '%wx%h' "$2")
  [ "$size" = "${width}x$height" ] || { echo "size $size, not ${width}x$height"; return 1; }
  differing=$(compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1) || status=$?
  [ "$status" -le 1 ] || { echo "$differing"; return 1; }
  [ "${differing%%.*}" -lt $((width * height / 200)) ] || { echo "$differing pixels differ"; return 1; }
}

"$icons/make_icons.sh" "$work/made"
for made in "$work"/made/Cadencor.iconset/*.png; do
  name=Cadencor.iconset/$(basename "$made")
  [ -f "$icons/$name" ] || fail "$name is missing"
  same_picture "$made" "$icons/$name" || fail "$name is not what the drawing gives"
done
count() { find "$1" -mindepth 1 -maxdepth 1 | wc -l; }
[ "$(count "$icons/Cadencor.iconset")" -eq "$(count "$work/made/Cadencor.iconset")" ] ||
  fail "Cadencor.iconset holds pictures the script does not make"

# What the committed .icns holds, picture by picture, against the committed icon set.
mkdir "$work/icns"
icns2png -x -o "$work/icns" "$icons/Cadencor.icns" >/dev/null
for side in 16 32 128 256 512 1024; do
  extracted=$(ls "$work"/icns/*_${side}x${side}x32.png)
  points=$side suffix=
  [ "$side" -ne 1024 ] || { points=512 suffix=@2x; }
  same_picture "$extracted" "$icons/Cadencor.iconset/icon_${points}x${points}$suffix.png" ||
    fail "the ${side}-pixel picture of Cadencor.icns is not the icon set's"
done
echo "Cadencor.icns and the icon set match the drawing"
