#!/usr/bin/env bash
# Configures (once) and builds the project into build/. Builds are serialised with a lock so
# that two builds never run at once on a small machine.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
"$top/scripts/setup-deps.sh"
exec 9>"${QUORVEL_BUILD_LOCK:-/tmp/quorvel-build.lock}"
flock 9
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build "$@"
