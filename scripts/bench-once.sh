#!/usr/bin/env bash
# Runs every benchmark program of a build folder once, briefly, so a
# benchmark that no longer sets up or measures fails here instead of only on
# the day someone measures: each tests/bench/NAME_bench.cpp must have its
# bench_NAME, and no run may report an error (the library itself exits 0
# after one).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
failed=0
for source in tests/bench/*_bench.cpp; do
  name=bench_$(basename "$source" _bench.cpp)
  program=$build/$name
  if [ ! -x "$program" ]; then
    echo "bench-once: $program is missing (is Google Benchmark installed?)" >&2
    failed=1
    continue
  fi
  out=$build/$name.json
  if ! "$program" --benchmark_min_time=0.01 --benchmark_format=json >"$out"; then
    echo "bench-once: $name exited with an error" >&2
    failed=1
  elif grep -q '"error_occurred": *true' "$out"; then
    echo "bench-once: $name reported an error:" >&2
    grep -B8 -A1 '"error_occurred": *true' "$out" | grep '"name"\|"error_message"' >&2
    failed=1
  else
    echo "bench-once: $name ran"
  fi
done
exit $failed
