#!/usr/bin/env bash
# The disk image step's hdiutil wrapper, with stand-in hdiutils: one that works, one that fails
# once with "Resource busy" then works, one that always fails. Each stand-in notes each call's
# arguments on a line, between bars.
# Usage: hdiutil_retry_check.sh WRAPPER
set -euo pipefail
wrapper=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# standin NAME FAILURES STATUS: fails its first FAILURES calls with STATUS, then works.
standin() {
  cat >"$work/$1" <<STANDIN
#!/usr/bin/env bash
(IFS='|' && echo "|\$*|") >>"$work/$1.calls"
calls=\$(wc -l <"$work/$1.calls")
if [ "\$calls" -le $2 ]; then
  echo "hdiutil: \$1 failed - Resource busy" >&2
  exit $3
fi
echo "created: \${!#}"
STANDIN
  chmod +x "$work/$1"
}
standin works 0 0
standin flaky 1 1
standin broken 1000 16

# run NAME: the wrapper on the stand-in, as CPack calls it; sets status, printed, said.
run() {
  status=0
  CADENCOR_HDIUTIL=$work/$1 CADENCOR_HDIUTIL_TRIES=3 CADENCOR_HDIUTIL_PAUSE=0 CADENCOR_HDIUTIL_LOG=$work/$1.log \
    "$wrapper" create -ov -srcfolder "$work/a folder" -format UDRW "$work/temp image.dmg" \
    >"$work/$1.out" 2>"$work/$1.err" || status=$?
  printed=$(cat "$work/$1.out")
  said=$(cat "$work/$1.err")
}
one_call="|create|-ov|-srcfolder|$work/a folder|-format|UDRW|$work/temp image.dmg|"
calls() { wc -l <"$work/$1.calls"; }

run works
[ "$status" -eq 0 ] || fail "a working hdiutil: status $status"
[ "$printed" = "created: $work/temp image.dmg" ] || fail "a working hdiutil: printed \"$printed\""
[ -z "$said" ] || fail "a working hdiutil: said \"$said\""
[ "$(calls works)" -eq 1 ] || fail "a working hdiutil was called $(calls works) times"
[ "$(cat "$work/works.calls")" = "$one_call" ] || fail "a working hdiutil got other arguments"
[ ! -e "$work/works.log" ] || fail "a working hdiutil left a log"

run flaky
[ "$status" -eq 0 ] || fail "a flaky hdiutil: status $status, said \"$said\""
# Only the try that worked prints: CPack reads hdiutil's output.
[ "$printed" = "created: $work/temp image.dmg" ] || fail "a flaky hdiutil: printed \"$printed\""
[ "$(calls flaky)" -eq 2 ] || fail "a flaky hdiutil was called $(calls flaky) times, not twice"
[ "$(cat "$work/flaky.calls")" = "$one_call"$'\n'"$one_call" ] || fail "the second try got other arguments"
grep -q "Resource busy" <<<"$said" || fail "the failed try's message was not passed on: \"$said\""
grep -q "try 1 of 3 failed with status 1" "$work/flaky.log" || fail "the log does not tell the failed try"
grep -q "Resource busy" "$work/flaky.log" || fail "the log lacks hdiutil's message"

run broken
[ "$status" -eq 16 ] || fail "an hdiutil that always fails: status $status, not its own 16"
[ -z "$printed" ] || fail "an hdiutil that always fails: printed \"$printed\""
[ "$(calls broken)" -eq 3 ] || fail "an hdiutil that always fails was called $(calls broken) times, not 3"
[ "$(grep -c "Resource busy" <<<"$said")" -eq 3 ] || fail "not every try's message was passed on: \"$said\""
[ "$(grep -c "Resource busy" "$work/broken.log")" -eq 3 ] || fail "the log lacks a try's message"
grep -q "try 3 of 3 failed with status 16" "$work/broken.log" || fail "the log does not tell the last try"
# A convert that leaves a part of its output when it fails, and, as hdiutil does without -ov,
# refuses to write over a file that is there.
cat >"$work/leaves" <<STANDIN
#!/usr/bin/env bash
output=\${!#}
if [ -e "\$output" ]; then echo "hdiutil: convert failed - File exists" >&2; exit 1; fi
echo part >"\$output"
calls=\$(cat "$work/leaves.calls" 2>/dev/null || echo 0)
echo \$((calls + 1)) >"$work/leaves.calls"
if [ "\$calls" -eq 0 ]; then echo "hdiutil: convert failed - Resource busy" >&2; exit 1; fi
echo "created: \$output"
STANDIN
chmod +x "$work/leaves"
echo image >"$work/temp image.dmg"
status=0
CADENCOR_HDIUTIL=$work/leaves CADENCOR_HDIUTIL_TRIES=3 CADENCOR_HDIUTIL_PAUSE=0 \
  "$wrapper" convert "$work/temp image.dmg" -format UDZO -imagekey zlib-level=9 -o "$work/Cadencor 1.dmg" \
  >"$work/leaves.out" 2>"$work/leaves.err" || status=$?
[ "$status" -eq 0 ] || fail "a convert retried after a failed try left its output: status $status, said $(cat "$work/leaves.err")"
[ "$(cat "$work/leaves.calls")" -eq 2 ] || fail "a convert that left its output was tried $(cat "$work/leaves.calls") times"
[ -f "$work/temp image.dmg" ] || fail "the convert's input was removed"
echo "hdiutil is tried again on failure, and its messages and status come through"
