#!/usr/bin/env bash
# Renews the README's screenshots in docs/: builds the configurator, runs it on a virtual screen
# (Xvfb) with a program folder holding the example configuration, presses each step's button
# with xdotool as a user would, and takes a picture of the window that opens (ImageMagick's
# import). Run it again whenever a window changes, then look at the pictures and commit them.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${QUORVEL_SHOTS_SCREEN:-}" ]; then
  "$top/scripts/build.sh" --target quorvel >/dev/null
  # A screen of its own, whatever display the caller has; the search for a free display number
  # starts at a random one so that virtual screens started at the same time do not collide.
  exec env QUORVEL_SHOTS_SCREEN=1 xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1280x1024x24" "$0" "$@"
fi

out="$top/docs"
mkdir -p "$out"
home="$(mktemp -d)"
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# The program folder: shipped languages, the example configuration, the example active.
mkdir -p "$home/LANGUAGE" "$home/PROJECTS" "$home/MASTER"
cp "$top"/LANGUAGE/* "$home/LANGUAGE/"
cp -r "$top/examples/Example" "$home/PROJECTS/Example"
mkdir -p "$home/PROJECTS/Example/bin"
settings='<Conf_Settings><lastproj><projectname>Example</projectname></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>'

main_title="Kelvra - Configurator"
# picture | point to click in the main window (empty: the main window itself) | title of the window
# that opens. The points are the middles of the step buttons (170 x 36 at x 80, from y 112 every 44).
shots=(
  "main-window||$main_title"
  "set-communication|165 174|Set Communication"
  "lorawan-access|165 218|Set LoRaWAN Access"
  "snmp-manager|165 262|Set SNMP Manager Access"
  "update-device|165 306|Update Device by Ethernet"
  "review|165 374|Review"
)

# The id of the visible window whose title starts with $1 (a regular expression), waiting up to
# 20 seconds.
window_named() {
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | tail -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "screenshots.sh: no window \"$1\" appeared" >&2
  cat "$home/program.log" >&2
  return 1
}

for shot in "${shots[@]}"; do
  IFS='|' read -r name point title <<<"$shot"
  printf '%s\n' "$settings" >"$home/Quorvel.xml"
  QUORVEL_HOME="$home" "$top/build/bin/quorvel" >"$home/program.log" 2>&1 &
  program_pid=$!
  main="$(window_named "$main_title")"
  sleep 0.5
  if [ -n "$point" ]; then
    read -r x y <<<"$point"
    xdotool mousemove --window "$main" "$x" "$y" click 1
  fi
  window="$(window_named "$title")"
  sleep 1  # let it finish painting
  import -window "$window" "$home/shot.png"
  # A thin frame, as the screen has no window manager to draw one.
  # No time stamps in the file, so an unchanged window gives an unchanged picture.
  convert "$home/shot.png" -bordercolor '#8a949e' -border 1 -strip "$out/$name.png"
  echo "docs/$name.png"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
done
