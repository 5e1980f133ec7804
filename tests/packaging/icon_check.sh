#!/usr/bin/env bash
# The committed icon: Cadencor.icns holds, as PNG, the icon set's pictures at every size macOS reads
# one from (icns_check.py), and the icon set and the .icns show what make_icons.sh makes of the
# drawing today (a changed drawing whose outputs were not made again fails here).
# Usage: icon_check.sh ICON_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
icons=$1
fail() { echo "FAIL: $*"; exit 1; }

python3 "$here/icns_check.py" "$icons/Cadencor.icns" "$icons/Cadencor.iconset" ||
  fail "Cadencor.icns is not the icon set's pictures as PNG: run make_icons.sh"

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

# The script writes its .icns the same way from the pictures it made.
python3 "$here/icns_check.py" "$work/made/Cadencor.icns" "$work/made/Cadencor.iconset" ||
  fail "make_icons.sh writes an .icns that is not its pictures as PNG"
echo "Cadencor.icns and the icon set match the drawing"
