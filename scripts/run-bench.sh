#!/usr/bin/env bash
# Runs every benchmark program of a build folder on one pinned core, three repetitions, prints the
# aggregates, then one table of every ratio against its goal (bench/ratios.json).
# Usage: run-bench.sh BUILD_DIR [extra benchmark flags, e.g. --benchmark_filter=Seq]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: run-bench.sh BUILD_DIR [benchmark flags]}"
shift
export SDL_AUDIODRIVER=dummy

# The windowed benchmarks need a display: give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${MIASTO_IN_XVFB:-}" ] && command -v xvfb-run > /dev/null; then
  export MIASTO_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" "$@"
fi

# One core, the same one every run, so figures from different runs compare.
pin=(taskset -c 2)
if ! command -v taskset > /dev/null || ! taskset -c 2 true 2> /dev/null; then
  echo "warning: cannot pin to core 2; running unpinned" >&2
  pin=()
fi

mapfile -t programs < <(find "$build/bench" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print 2> /dev/null | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs under $build/bench (built with -DMIASTO_BENCH=ON?)" >&2
  exit 1
fi

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
status=0
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  echo "== $name"
  run=("${pin[@]}")
  # The city benchmarks measure two cores, as the goal for the windowed game says.
  case "$name" in *city*) run=(taskset -c 2,3) ;; esac
  "${run[@]}" "$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@" || status=1
done
echo
echo "== ratios (medians of one run; see bench/ratios.json)"
python3 scripts/bench-table.py bench/ratios.json "$results"/*.json || status=1
exit $status
