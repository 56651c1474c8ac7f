#!/usr/bin/env bash
# The layer rule of the source tree, checked on every test run:
#  - nothing outside src/app includes app/...: the top layer is included by nothing;
#  - no core unit (outside ui/, draw/, app/ and cli/) includes a window folder (ui/... or
#    <subsystem>/ui/...) or a picture folder (<subsystem>/draw/...);
#  - a picture folder includes no window folder;
#  - src/cli includes neither app/ nor a window folder (it may use the pictures).
# Prints every offending line and exits 1 when there is one.
set -u
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}"
cd "$src" || exit 2
status=0
report() {
  if [ -n "$2" ]; then
    printf '%s\n%s\n' "$1" "$2"
    status=1
  fi
}
includes() { grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$@" --include='*.h' --include='*.cpp' 2>/dev/null; }
window='"([A-Za-z0-9_]+/)?ui/'
draw='"([A-Za-z0-9_]+/)?draw/'

report "Files outside src/app include it (app/ is included by nothing):" \
  "$(includes . | grep -v '^\./app/' | grep -E '"app/')"
report "Core files include a window or picture folder (ui/, <subsystem>/ui/, <subsystem>/draw/):" \
  "$(includes . | grep -vE '^\./(app|cli)/|^\./([A-Za-z0-9_]+/)?(ui|draw)/' | grep -E "$window|$draw")"
report "Picture folders include a window folder:" \
  "$(includes . | grep -E '^\./([A-Za-z0-9_]+/)?draw/' | grep -E "$window")"
report "quorvel-cli includes the program or a window folder:" \
  "$(includes ./cli | grep -E "\"app/|$window")"
[ $status -eq 0 ] && echo "layers: ok"
exit $status
