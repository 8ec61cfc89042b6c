#!/usr/bin/env bash
# Runs every bench_* program of a build folder on one pinned core, three repetitions, and prints
# the aggregates. Usage: run-bench.sh BUILD_DIR [extra benchmark flags, e.g. --benchmark_filter=Seq]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: run-bench.sh BUILD_DIR [benchmark flags]}"
shift
export SDL_AUDIODRIVER=dummy

# One core, the same one every run, so figures from different runs compare.
pin=(taskset -c 2)
if ! command -v taskset > /dev/null || ! taskset -c 2 true 2> /dev/null; then
  echo "warning: cannot pin to core 2; running unpinned" >&2
  pin=()
fi

mapfile -t programs < <(find "$build/bench" -type f -name 'bench_*' -perm -u+x 2> /dev/null | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no bench_* programs under $build/bench (built with -DMIASTO_BENCH=ON?)" >&2
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "${pin[@]}" "$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@" || status=1
done
exit $status
