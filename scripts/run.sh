#!/usr/bin/env bash
# Builds the configurator and starts it with the program folder run/: the shipped LANGUAGE
# folder and the example configuration are copied in (never over the user's own files), and
# on the first start the example is the active configuration.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Only the programs: no test library is needed to run the configurator.
QUORVEL_BUILD_TESTS=OFF "$top/scripts/build.sh" --target quorvel quorvel-cli

home="${QUORVEL_HOME:-$top/run}"
mkdir -p "$home/LANGUAGE" "$home/PROJECTS" "$home/MASTER"
# Shipped language files are refreshed; configurations already there are left alone.
cp -f "$top"/LANGUAGE/* "$home/LANGUAGE/" 2>/dev/null || true
for example in "$top"/examples/*/; do
  name="$(basename "$example")"
  [ -e "$home/PROJECTS/$name" ] || { cp -r "$example" "$home/PROJECTS/$name"; mkdir -p "$home/PROJECTS/$name/bin"; }
done
if [ ! -e "$home/Quorvel.xml" ]; then
  printf '<Conf_Settings><lastproj><projectname>Example</projectname></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>' > "$home/Quorvel.xml"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). Start this from a desktop session, or use" >&2
  echo "  xvfb-run -a scripts/run.sh   to run it on a virtual screen." >&2
  exit 1
fi
echo "Program folder: $home"
QUORVEL_HOME="$home" exec "$top/build/bin/quorvel" "$@"
