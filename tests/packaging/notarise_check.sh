#!/usr/bin/env bash
# The release's notarisation (packaging/macos/notarise.sh), with a stand-in xcrun that answers as
# notarytool and stapler do and notes each call.
# Usage: notarise_check.sh NOTARISE
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/bin"
cat >"$work/bin/xcrun" <<STANDIN
#!/usr/bin/env bash
echo "\$*" >>"$work/calls"
case "\$1 \$2" in
  "notarytool submit")
    case \$(cat "$work/verdict") in
      Accepted) echo '{"id":"2efe2717-52ef-43a5-96dc-0797e4ca1041","message":"Processing complete","status":"Accepted"}' ;;
      Invalid) echo '{"id":"2efe2717-52ef-43a5-96dc-0797e4ca1041","message":"Processing complete","status":"Invalid"}'; exit 1 ;;
      *) echo "Error: HTTP status code: 401. Unable to authenticate." >&2; exit 69 ;;
    esac ;;
  "notarytool log") echo '{"issues":[{"message":"The executable does not have the hardened runtime enabled."}]}' ;;
  "stapler staple" | "stapler validate") echo "The staple and validate action worked!" ;;
esac
STANDIN
chmod +x "$work/bin/xcrun"
dmg=$work/Cadencor-1.0-universal.dmg
touch "$dmg"

# notarise VERDICT VARIABLE=VALUE...: sets status, said and calls.
notarise() {
  echo "$1" >"$work/verdict"
  shift
  rm -f "$work/calls"
  status=0
  said=$(env -u NOTARY_API_KEY -u NOTARY_APPLE_ID PATH="$work/bin:$PATH" "$@" "$script" "$dmg" 2>&1) || status=$?
  calls=$(cat "$work/calls" 2>/dev/null || true)
}
api_key=(NOTARY_API_KEY="-----BEGIN PRIVATE KEY-----" NOTARY_API_KEY_ID=ABC123 NOTARY_API_ISSUER=69a6de7e-0000)
apple_id=(NOTARY_APPLE_ID=dev@example.com NOTARY_TEAM_ID=TEAM123456 NOTARY_PASSWORD=abcd-efgh-ijkl-mnop)

notarise Accepted "${api_key[@]}"
[ "$status" -eq 0 ] || fail "accepted with an API key: status $status: $said"
grep -q "^notarytool submit $dmg --key .*/key.p8 --key-id ABC123 --issuer 69a6de7e-0000 --wait --output-format json$" <<<"$calls" ||
  fail "accepted with an API key: not submitted with the key: $calls"
grep -qx "stapler staple $dmg" <<<"$calls" || fail "accepted: the ticket is not stapled: $calls"
! grep -q "PRIVATE KEY" <<<"$said" || fail "the key was printed: $said"

notarise Accepted "${apple_id[@]}"
[ "$status" -eq 0 ] || fail "accepted with an Apple ID: status $status: $said"
grep -q -- "--apple-id dev@example.com --team-id TEAM123456 --password abcd-efgh-ijkl-mnop --wait" <<<"$calls" ||
  fail "accepted with an Apple ID: not submitted with it: $calls"
! grep -q "abcd-efgh" <<<"$said" || fail "the password was printed: $said"

notarise Invalid "${api_key[@]}"
[ "$status" -ne 0 ] || fail "an image the service refused passed"
grep -q "hardened runtime" <<<"$said" || fail "refused: the service's log is not printed: $said"
! grep -q "stapler" <<<"$calls" || fail "refused: a ticket was stapled: $calls"

notarise Refused "${apple_id[@]}"
[ "$status" -ne 0 ] || fail "a submission that never reached the service passed"
! grep -q "notarytool log\|stapler" <<<"$calls" || fail "no submission: a log was asked or a ticket stapled: $calls"

notarise Accepted NOTARY_API_KEY=key
[ "$status" -ne 0 ] || fail "a key without its identifiers passed"
[ -z "$calls" ] || fail "a key without its identifiers was submitted: $calls"

notarise Accepted
[ "$status" -ne 0 ] || fail "no credentials passed"
echo "the image is stapled only when the notary service accepts it, and its log is printed when it does not"
