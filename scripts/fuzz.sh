#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 60) from a seed corpus made of the project's own files. Stops at the first
# crash, leak, hang or sanitizer report; the reproducer stays in fuzz-out/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (no target: all of them)
set -euo pipefail
secs="${1:-60}"
shift || true
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
scripts/setup-deps.sh
(
  exec 9>"${QUORVEL_BUILD_LOCK:-/tmp/quorvel-build.lock}"
  flock 9
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON >/dev/null
  # quorvel-cli builds the banks that seed the dump target.
  cmake --build build-fuzz --target fuzzers quorvel-cli
)

out="$top/fuzz-out"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The example configuration's banks, as the dump target reads them: bank 1's length in two
# little-endian bytes, bank 1, bank 2.
cp -r examples/Example "$scratch/Example"
QUORVEL_HOME="$scratch" ASAN_OPTIONS=detect_leaks=0 build-fuzz/bin/quorvel-cli build "$scratch/Example" >/dev/null
{ printf '\x00\x08'; cat "$scratch/Example/bin/bank1.bin" "$scratch/Example/bin/bank2.bin"; } >"$scratch/banks"
{ printf '\x00\x08'; cat "$scratch/Example/bin/bank1.bin"; head -c 8192 "$scratch/Example/bin/bank2.bin"; } >"$scratch/banks-short"

# Seeds: which of the project's files start each target's corpus. A seed "a+b+c" is the files
# a, b and c joined by the byte 0x01, as the targets that read several files split their input.
ex=examples/Example
declare -A seeds=(
  [fuzz_language]="LANGUAGE/*.lng"
  [fuzz_settings]="fuzz/seeds/Quorvel.xml"
  [fuzz_conversions]="fuzz/seeds/conversions.txt"
  [fuzz_pargen]="$ex/ParGen.xml"
  [fuzz_lora_access]="$ex/ParGen.xml+$ex/LoRaWAN_SetAccess.xml"
  [fuzz_snmp_access]="$ex/SNMP_Manager.xml"
  [fuzz_image]="$ex/ParGen.xml+$ex/SNMP_Manager.xml+$ex/LoRaWAN_SetAccess.xml"
  [fuzz_dump]="$scratch/banks $scratch/banks-short"
  [fuzz_dump_json]="$scratch/banks $scratch/banks-short"
)
# Inputs longer than this are not tried (bank 2 alone is 72 KiB or more).
declare -A maxlen=([fuzz_dump]=135168 [fuzz_dump_json]=135168)
# Seed files cut into pieces of this many lines: small seeds keep the inputs the fuzzer starts
# from small (it grows them as it goes), and every kind of line is still among them.
declare -A seedlines=([fuzz_language]=40)

# Any sanitizer report ends the run; leaks inside Qt's own start-up are listed in fuzz/lsan.supp.
# Allocation stacks are kept 10 frames deep rather than 30: enough to find where a block came
# from, and recording them is a large part of the cost of the allocation-heavy targets.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:malloc_context_size=10"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan.supp:print_suppressions=0"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build-fuzz/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
fi

status=0
for name in "${targets[@]}"; do
  bin="build-fuzz/fuzz/$name"
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  n=0
  for seed in ${seeds[$name]:-}; do
    n=$((n + 1))
    if [[ "$seed" == *+* ]]; then
      IFS=+ read -r -a files <<<"$seed"
      : >"$corpus/seed-$n"
      for i in "${!files[@]}"; do
        [ "$i" -gt 0 ] && printf '\x01' >>"$corpus/seed-$n"
        cat "${files[$i]}" >>"$corpus/seed-$n"
      done
    else
      for f in $seed; do
        [ -f "$f" ] || continue
        if [ -n "${seedlines[$name]:-}" ]; then
          split -l "${seedlines[$name]}" -d -a 4 "$f" "$corpus/seed-$n-$(basename "$f")-"
        else
          cp -f "$f" "$corpus/seed-$n-$(basename "$f")"
        fi
      done
    fi
  done
  echo "== $name: ${secs}s"
  log="$out/$name.log"
  if "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=3072 -max_len="${maxlen[$name]:-65536}" \
      -print_final_stats=1 -artifact_prefix="$out/$name-" "$corpus" >"$log" 2>&1; then
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed "s/^/   /"
  else
    echo "   FAILED: see $log; reproducer: $(ls -t "$out/$name-"* 2>/dev/null | head -n 1)"
    tail -n 40 "$log"
    status=1
    break
  fi
done
exit $status
