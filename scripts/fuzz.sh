#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60) from a seed corpus made of the project's own files. Stops at the first
# crash, leak, hang or sanitizer report; the reproducer stays in fuzz-out/.
set -euo pipefail
secs="${1:-60}"
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
scripts/setup-deps.sh
(
  exec 9>"${QUORVEL_BUILD_LOCK:-/tmp/quorvel-build.lock}"
  flock 9
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON >/dev/null
  cmake --build build-fuzz --target fuzzers
)

out="$top/fuzz-out"
mkdir -p "$out"
# Seeds: which of the project's files start each target's corpus.
declare -A seeds=(
  [fuzz_language]="LANGUAGE/*.lng"
  [fuzz_settings]="fuzz/seeds/Quorvel.xml"
  [fuzz_conversions]="fuzz/seeds/conversions.txt"
  [fuzz_pargen]="examples/*/ParGen.xml tests/pargen/fixtures/*.xml"
  [fuzz_lora_access]="examples/*/LoRaWAN_SetAccess.xml tests/access/fixtures/*LoRa*.xml"
  [fuzz_snmp_access]="examples/*/SNMP_Manager.xml tests/access/fixtures/*SNMP*.xml"
  [fuzz_image]="fuzz/seeds/image-*.bin"
)

status=0
for bin in build-fuzz/fuzz/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  for pattern in ${seeds[$name]:-}; do
    for f in $pattern; do [ -f "$f" ] && cp -f "$f" "$corpus/" || true; done
  done
  echo "== $name: ${secs}s"
  log="$out/$name.log"
  if ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=3072 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/$name-" "$corpus" >"$log" 2>&1; then
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed "s/^/   /"
  else
    echo "   FAILED: see $log; reproducer: $(ls -t "$out/$name-"* 2>/dev/null | head -n 1)"
    tail -n 30 "$log"
    status=1
    break
  fi
done
exit $status
