#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time over a copy of
# its seed corpus and crash regressions (tests/fuzz), so that no new input is
# written into the work tree.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 5); TARGETs by name (default every one). Exits
# non-zero when a target crashes, leaks, runs out of memory or time; the
# input that did it is kept under build/fuzz/artifacts/TARGET/. To keep it as
# a regression case: copy it into tests/fuzz/regressions/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-5}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target of tests/fuzz (one .cpp each, driver_main.cpp aside).
  for source in tests/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = driver_main ] || targets+=("$name")
  done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The binary inputs carry whole files (EXPT.BLK alone is 3644 bytes).
max_len() {
  case "$1" in
    defchart_records | expt_blk | f_table) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

work=$(mktemp -d "${TMPDIR:-/tmp}/qc-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
symbolizer=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

failed=()
for t in "${targets[@]}"; do
  binary="$root/build/fuzz/tests/fuzz/fuzz_$t"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no target $t" >&2
    exit 2
  fi
  corpus="$work/$t"
  artifacts="$root/build/fuzz/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  cp -R "tests/fuzz/corpus/$t/." "$corpus/"
  if [ -d "tests/fuzz/regressions/$t" ]; then cp -R "tests/fuzz/regressions/$t/." "$corpus/"; fi
  log="$work/$t.log"
  status=0
  "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -max_len="$(max_len "$t")" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no fault"
  else
    echo "fuzz $t: FAILED (exit status $status)"
    tail -n 60 "$log"
    grep -h 'Test unit written to' "$log" | sed 's/^/fuzz: /' || true
    echo "fuzz: the input is kept in $artifacts/"
    failed+=("$t")
  fi
done

echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults in ${failed[*]}" >&2
  exit 1
fi
