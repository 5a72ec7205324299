#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the fuzz preset: clang 14 with the address and
# undefined-behaviour sanitizers) and runs each one:
#   bash scripts/fuzz.sh [SECONDS]   every harness for SECONDS (default 60), side by side
#   bash scripts/fuzz.sh --runs N    every harness for N inputs after its seeds (the test command)
# Seeds come from content/, the scenario timelines and tests/fuzz/corpus/; what the fuzzer
# learns is kept in build/fuzz/corpus/, findings go to build/fuzz/findings/<harness>/.
# Exit code 1 when any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time="${1:-60}")
parallel=1
scratch=
if [ "${1:-}" = "--runs" ]; then
  # A fixed amount of work: the same random seed and only the checked-in seeds every time.
  limit=(-runs="${2:?--runs needs a count}" -seed=1)
  parallel=0
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi

cmake --preset fuzz >/dev/null
# At most 8 jobs: the build may run beside the other tests on a shared machine.
cmake --build --preset fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

declare -A seeds=(
  [content]="content/Levels content/Templates"
  [settings]="tests/fuzz/corpus/settings"
  [timeline]="tests/game/scenarios/inputs scripts/hold-pointer.json"
)
declare -A max_len=([content]=16384 [settings]=4096 [timeline]=8192)

run() {
  local harness=$1 corpus=${scratch:-build/fuzz/corpus}/$1 findings=build/fuzz/findings/$1 code=0
  mkdir -p "$corpus" "$findings"
  local seed_dirs=()
  for s in ${seeds[$harness]}; do
    if [ -d "$s" ]; then seed_dirs+=("$s"); else mkdir -p "$corpus/seeds" && cp "$s" "$corpus/seeds/"; fi
  done
  echo "== fuzz_$harness ${limit[*]}"
  ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/tests/fuzz/fuzz_$harness" "${limit[@]}" -max_len="${max_len[$harness]}" -timeout=30 -report_slow_units=30 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "${seed_dirs[@]}" \
    >"build/fuzz/$harness.log" 2>&1 || code=$?
  grep -a -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ +DONE" "build/fuzz/$harness.log" | sed "s/^/  $harness: /"
  if [ $code -ne 0 ]; then
    echo "  $harness: FINDING (exit $code), see build/fuzz/$harness.log and $findings/"
    grep -a -E "ERROR|runtime error|SUMMARY" "build/fuzz/$harness.log" | head -5 | sed "s/^/  $harness: /"
  fi
  return $code
}

failed=0
if [ $parallel -eq 1 ]; then
  pids=()
  for harness in content settings timeline; do run "$harness" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  for harness in content settings timeline; do run "$harness" || failed=1; done
fi
exit $failed
