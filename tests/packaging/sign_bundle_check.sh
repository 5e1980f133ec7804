#!/usr/bin/env bash
# The bundle's signing (packaging/macos/sign_bundle.cmake), run here on a fixture bundle with a
# stand-in codesign that notes each call: ad hoc as a build without keys signs it, and with a
# Developer ID as notarisation asks.
# Usage: sign_bundle_check.sh SIGN_BUNDLE
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

app=$work/Cadencor.app
macho() { mkdir -p "$(dirname "$1")"; printf '\xca\xfe\xba\xbe' >"$1"; }
macho "$app/Contents/MacOS/Cadencor"
for framework in QtCore QtGui; do
  macho "$app/Contents/Frameworks/$framework.framework/Versions/A/$framework"
  ln -s A "$app/Contents/Frameworks/$framework.framework/Versions/Current"
  ln -s "Versions/Current/$framework" "$app/Contents/Frameworks/$framework.framework/$framework"
  mkdir -p "$app/Contents/Frameworks/$framework.framework/Versions/A/Resources"
  echo '<plist/>' >"$app/Contents/Frameworks/$framework.framework/Versions/A/Resources/Info.plist"
done
macho "$app/Contents/Frameworks/libplist-2.0.4.dylib"
macho "$app/Contents/Frameworks/libqt6keychain.1.dylib"
macho "$app/Contents/PlugIns/platforms/libqcocoa.dylib"
macho "$app/Contents/PlugIns/styles/libqmacstyle.dylib"
mkdir -p "$app/Contents/Resources"
printf '[Paths]\nPlugins = PlugIns\n' >"$app/Contents/Resources/qt.conf"
echo icns >"$app/Contents/Resources/Cadencor.icns"

cat >"$work/codesign" <<STANDIN
#!/usr/bin/env bash
echo "\$*" >>"$work/calls"
if [ "\$1" = --verify ] && [ -e "$work/broken" ]; then echo "$app: invalid signature" >&2; exit 1; fi
exit 0
STANDIN
chmod +x "$work/codesign"

# sign [IDENTITY]: sets status, said and calls.
sign() {
  rm -f "$work/calls"
  status=0
  said=$(cmake -DAPP="$app" ${1:+"-DIDENTITY=$1"} -DCODESIGN="$work/codesign" -P "$script" 2>&1) || status=$?
  calls=$(cat "$work/calls")
}

sign
[ "$status" -eq 0 ] || fail "ad hoc: status $status: $said"
[ "$calls" = "--force --deep --sign - $app"$'\n'"--verify --deep --strict --verbose=2 $app" ] ||
  fail "ad hoc: other calls than one deep signature and its check: $calls"

identity="Developer ID Application: Cadencor (TEAM123456)"
sign "$identity"
[ "$status" -eq 0 ] || fail "Developer ID: status $status: $said"
signing=$(grep -v '^--verify' <<<"$calls")
options="--force --options runtime --timestamp --sign $identity"
expected=(
  "$app/Contents/PlugIns/platforms/libqcocoa.dylib"
  "$app/Contents/PlugIns/styles/libqmacstyle.dylib"
  "$app/Contents/Frameworks/QtCore.framework"
  "$app/Contents/Frameworks/QtGui.framework"
  "$app/Contents/Frameworks/libplist-2.0.4.dylib"
  "$app/Contents/Frameworks/libqt6keychain.1.dylib"
)
[ "$(wc -l <<<"$signing")" -eq $((${#expected[@]} + 1)) ] || fail "Developer ID: not one signature each: $signing"
for path in "${expected[@]}"; do
  grep -qxF -- "$options $path" <<<"$signing" || fail "Developer ID: $path not signed on its own as notarisation asks: $signing"
done
[ "$(tail -1 <<<"$signing")" = "$options $app" ] || fail "Developer ID: the app is not signed last: $signing"
! grep -q -- --deep <<<"$signing" || fail "Developer ID: a deep signature: $signing"
! grep -q "Contents/MacOS/Cadencor\|/Versions/" <<<"$signing" ||
  fail "Developer ID: the executable or a framework's inner file signed on its own: $signing"
[ "$(tail -1 <<<"$calls")" = "--verify --deep --strict --verbose=2 $app" ] || fail "Developer ID: the signature is not checked: $calls"

touch "$work/broken"
sign "$identity"
[ "$status" -ne 0 ] || fail "a signature that does not hold passed"
grep -q "does not hold" <<<"$said" || fail "a signature that does not hold is not said: $said"
echo "the bundle is signed ad hoc, or from the inside out with a Developer ID, and its signature checked"
