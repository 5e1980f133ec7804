#!/usr/bin/env bash
# The release's notes: the README's install section, its links made absolute; on a small README
# that holds the traps, then on the real one.
# Usage: release_notes_check.sh RELEASE_NOTES_SCRIPT README
set -euo pipefail
notes=$1
readme=$2
base=https://example.test/cadencor/blob/v9.9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/README.md" <<'README'
# Title

## Run it

Not this: [the demo](docs/demo.md).

## Install on a Mac


Take [the image](docs/mac.md#first-start), see [Qt](https://www.qt.io/) and [below](#layout);
![a picture](docs/shot.png) and [two](a.md) links [on](b.md) one line, `code` kept.

```sh
## a comment in code, no heading
brew install cmake
```

Last line.


README
cat >"$work/expected.md" <<EXPECTED
Take [the image]($base/docs/mac.md#first-start), see [Qt](https://www.qt.io/) and [below](#layout);
![a picture]($base/docs/shot.png) and [two]($base/a.md) links [on]($base/b.md) one line, \`code\` kept.

\`\`\`sh
## a comment in code, no heading
brew install cmake
\`\`\`

Last line.
EXPECTED
"$notes" "$work/README.md" "$base/" >"$work/notes.md" || fail "no notes from the small README"
diff -u "$work/expected.md" "$work/notes.md" || fail "the small README's notes are not its install section"

# The same section followed by another: it ends there.
printf '## For administrators\n\nNot this.\n' >>"$work/README.md"
"$notes" "$work/README.md" "$base" >"$work/notes.md"
diff -u "$work/expected.md" "$work/notes.md" || fail "the notes run into the next section"

# No install section: no notes, and a reason.
printf '# Title\n\n## Other\n' >"$work/none.md"
status=0
"$notes" "$work/none.md" "$base" >"$work/notes.md" 2>"$work/said" || status=$?
[ "$status" -ne 0 ] || fail "notes made from a README without an install section"
grep -q "Install on a Mac" "$work/said" || fail "no reason given: $(cat "$work/said")"

# The signature's paragraph first, then the same notes; an unknown kind is refused.
for kind in developer-id:"signed with a Developer ID and notarised by Apple" ad-hoc:"signed ad hoc, not notarised"; do
  "$notes" "$work/README.md" "$base" "${kind%%:*}" >"$work/signed.md" || fail "no notes for a $kind release"
  grep -q "^\*\*This release is ${kind#*:}\*\*" <(head -1 "$work/signed.md") || fail "${kind%%:*}: the notes do not start with it"
  diff -u "$work/expected.md" <(tail -n +3 "$work/signed.md") || fail "${kind%%:*}: the install section is not after it"
done
! "$notes" "$work/README.md" "$base" notarised >/dev/null 2>&1 || fail "an unknown signature was taken"

# The real README: its section's lines as they are, but for their links, none left relative.
"$notes" "$readme" "$base" >"$work/notes.md" || fail "no notes from the README"
[ -s "$work/notes.md" ] || fail "empty notes from the README"
section=$(sed -n '/^## Install on a Mac$/,/^## /p' "$readme" | sed '1d;$d' | sed -e '/./,$!d')
[ "$(sed "s#]($base/#](#g" "$work/notes.md")" = "$section" ] || fail "the notes are not the README's install section"
! grep -Eo '\]\([^)]*\)' "$work/notes.md" | grep -Ev "^\]\(($base/|https?:|#)" || fail "a link is left relative"
echo "the release's notes are the README's install section, with absolute links"
