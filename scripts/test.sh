#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Then the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, in build-asan/ (any
# sanitizer report fails its test), and a short run of every fuzz target.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/build.sh"
cd "$top"
ctest --test-dir build --output-on-failure --timeout 300 -j2

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
(
  exec 9>"${QUORVEL_BUILD_LOCK:-/tmp/quorvel-build.lock}"
  flock 9
  # Debug: the instrumented build compiles in about half the time of an optimised one, and the
  # tests are quick either way.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON >/dev/null
  cmake --build build-asan
)
# Leaks inside Qt's and the system's own libraries only are listed in fuzz/lsan.supp.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$top/fuzz/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure --timeout 900 -j2

echo "== Fuzz smoke run"
scripts/fuzz.sh 5
