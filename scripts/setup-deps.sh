#!/usr/bin/env bash
# Installs the Debian packages the configurator needs to build, run and test.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6network6 libqt6widgets6 qt6-qpa-plugins qt6-svg-dev
  qt6-translations-l10n  # Qt's own texts (Yes, No, OK, Cancel) in the chosen language
  libgl-dev libxkbcommon-dev
  libpugixml-dev libcli11-dev
  libsnmp-dev snmp libcsv-dev
  snmpd  # only as the tests' own agent on 127.0.0.1 (they start it themselves), never its service
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth imagemagick xdotool fonts-dejavu-core
  iproute2 util-linux
  clang libclang-rt-dev
  qt6-svg-dev cmark-gfm
  desktop-file-utils appstream dpkg-dev groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
