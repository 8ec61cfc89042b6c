#!/usr/bin/env bash
# Runs every test of each build folder given, under one virtual display for the whole run, after
# the outside contract check against the game itself.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Without a display, start again inside one virtual display.
if [ -z "${DISPLAY:-}" ] && [ -z "${MIASTO_IN_XVFB:-}" ] && command -v xvfb-run > /dev/null; then
  export MIASTO_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

status=0
echo "== layers"
python3 scripts/check-layers.py --self-test && python3 scripts/check-layers.py || status=1
echo "== test layout"
python3 scripts/check-test-layout.py --self-test && python3 scripts/check-test-layout.py || status=1
if command -v clang-format > /dev/null; then
  echo "== format"
  ./scripts/format.sh --check || status=1
fi
if [ -f ../shared/tools/contract-smoke.py ]; then
  echo "== outside contract"
  python3 ../shared/tools/contract-smoke.py "$1/app/miasto" || status=1
fi
for dir in "$@"; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || status=1
done
exit $status
