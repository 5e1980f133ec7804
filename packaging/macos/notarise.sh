#!/usr/bin/env bash
# Has Apple's notary service check a signed disk image, waits for its verdict and staples the
# ticket to the image. Fails unless the verdict is "Accepted", after printing the service's log.
# Credentials from the environment: an App Store Connect API key (NOTARY_API_KEY, the .p8 file's
# text; NOTARY_API_KEY_ID; NOTARY_API_ISSUER), or else an Apple ID (NOTARY_APPLE_ID,
# NOTARY_TEAM_ID, NOTARY_PASSWORD, an app-specific password). Neither is ever printed.
# Usage: notarise.sh DMG
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DMG" >&2; exit 2; }
dmg=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "${NOTARY_API_KEY:-}" ]; then
  if [ -z "${NOTARY_API_KEY_ID:-}" ] || [ -z "${NOTARY_API_ISSUER:-}" ]; then
    echo "NOTARY_API_KEY is set, but NOTARY_API_KEY_ID or NOTARY_API_ISSUER is not" >&2
    exit 1
  fi
  (umask 077 && printf '%s\n' "$NOTARY_API_KEY" >"$work/key.p8")
  credentials=(--key "$work/key.p8" --key-id "$NOTARY_API_KEY_ID" --issuer "$NOTARY_API_ISSUER")
elif [ -n "${NOTARY_APPLE_ID:-}" ]; then
  if [ -z "${NOTARY_TEAM_ID:-}" ] || [ -z "${NOTARY_PASSWORD:-}" ]; then
    echo "NOTARY_APPLE_ID is set, but NOTARY_TEAM_ID or NOTARY_PASSWORD is not" >&2
    exit 1
  fi
  credentials=(--apple-id "$NOTARY_APPLE_ID" --team-id "$NOTARY_TEAM_ID" --password "$NOTARY_PASSWORD")
else
  echo "no notary credentials: set NOTARY_API_KEY, NOTARY_API_KEY_ID and NOTARY_API_ISSUER, or NOTARY_APPLE_ID, NOTARY_TEAM_ID and NOTARY_PASSWORD" >&2
  exit 1
fi

status=0
xcrun notarytool submit "$dmg" "${credentials[@]}" --wait --output-format json >"$work/submitted.json" || status=$?
read -r id verdict < <(python3 - "$work/submitted.json" <<'PY'
import json, sys
try:
    answer = json.load(open(sys.argv[1]))
except ValueError:
    answer = {}
print(answer.get("id") or "-", answer.get("status") or "-")
PY
)
echo "notarisation of $(basename "$dmg"): $verdict (submission $id, notarytool status $status)"
if [ "$verdict" != Accepted ]; then
  if [ "$id" != - ]; then xcrun notarytool log "$id" "${credentials[@]}" || true; fi
  echo "the notary service did not accept $dmg" >&2
  exit 1
fi
xcrun stapler staple "$dmg"
xcrun stapler validate "$dmg"
