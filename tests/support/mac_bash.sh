#!/usr/bin/env bash
# Runs COMMAND as a Mac would: with bash 3.2, the Mac's /bin/bash and its hosted runners' bash,
# first on the search path, so that COMMAND and every "#!/usr/bin/env bash" script it starts run
# under it. Without that bash it says so and ends with 77, which CTest counts as skipped.
# Usage: mac_bash.sh BASH32 COMMAND [ARGUMENT...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BASH32 COMMAND [ARGUMENT...]" >&2; exit 2; }
bash32=$1
shift
if [ ! -x "$bash32" ]; then
  echo "skipped: no bash 3.2 at $bash32 (the shared tools beside the checkout, or CADENCOR_BASH32 at configure time), so the Mac's shell was not tried"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$bash32" "$folder/bash"
export PATH="$folder:$PATH"
version=$(bash -c 'echo "$BASH_VERSION"')
case $version in
  3.2.*) echo "under bash $version" ;;
  *) echo "FAIL: $bash32 is bash $version, not 3.2" >&2; exit 1 ;;
esac
"$@"
