#!/usr/bin/env bash
# Pins the pile-up's state hash again after a change of behaviour made on purpose:
#   scripts/pin-determinism.sh BUILD-DIR
# runs the determinism test of that build in pinning mode, which writes
# tests/scenes/determinism/pinned-hash.txt and the demo scene and script beside it; then checks
# that the other builds given agree with it. Commit what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD-DIR [OTHER-BUILD-DIR ...]" >&2
  exit 2
fi
MIASTO_PIN_DETERMINISM=1 "$1/tests/determinism/determinism_tests"
shift
for dir in "$@"; do
  "$dir/tests/determinism/determinism_tests"
done
echo "pinned: $(cat tests/scenes/determinism/pinned-hash.txt)"
