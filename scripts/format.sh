#!/usr/bin/env bash
# Formats the C++ sources with the root .clang-format: scripts/format.sh [--check] [FILE ...]
# With no files, every tracked source under src/, app/, tests/, bench/ and fuzz/. --check changes
# nothing and fails when a file would change.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp')
fi
if [ $check -eq 1 ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
