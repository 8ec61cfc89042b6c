#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build folder for the given seconds, seeded with the project's own
# scenes, scripts and bindings; new inputs gather in BUILD/corpus/, findings in BUILD/findings/.
# Usage: run-fuzz.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene fuzz_script fuzz_bindings)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

seeds() {
  case $1 in
    fuzz_scene) echo scenes tests/scenes ;;
    fuzz_script) echo scenes/scripts tests/scenes ;;
    fuzz_bindings) echo fuzz/seeds/bindings ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings"
  echo "== fuzzing $t for ${seconds}s"
  # shellcheck disable=SC2046
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" $(seeds "$t") > "$build/findings/$t.log" 2>&1; then
    echo "$t found a fault; see $build/findings/ (last lines of its log:)"
    tail -n 40 "$build/findings/$t.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added|^stat::peak_rss_mb' "$build/findings/$t.log" | tr '\n' ' '
    echo
  fi
done
exit $status
