#!/usr/bin/env bash
# Configures (once) and builds the project into build/. Builds are serialised with a lock so
# that two builds never run at once on a small machine.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
"$top/scripts/setup-deps.sh"
exec 9>"${QUORVEL_BUILD_LOCK:-/tmp/quorvel-build.lock}"
flock 9
# Configuring again is cheap and picks up test folders added since the last build.
# QUORVEL_BUILD_TESTS=OFF leaves the tests and benchmarks out (scripts/run.sh does).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_BUILD_TESTS="${QUORVEL_BUILD_TESTS:-ON}" >/dev/null
cmake --build build "$@"
