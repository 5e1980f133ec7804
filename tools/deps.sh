#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# --list prints them instead.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins qtkeychain-qt6-dev libgl-dev qt6-translations-l10n libplist-dev
  librsvg2-bin
  xvfb openbox xdotool xclip x11-utils imagemagick libx11-dev libxdamage-dev libxtst-dev
  dbus dbus-x11 gnome-keyring at-spi2-core python3-pyatspi orca
  sudo passwd util-linux procps
  clang libclang-rt-14-dev
  python3 python3-yaml
  yamllint clang-format shellcheck
)
if [ "${1:-}" = --list ]; then
  echo "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
