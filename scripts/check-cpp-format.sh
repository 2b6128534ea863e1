#!/usr/bin/env bash
# Checks that every C++ file of the host, its tests, the fuzz target, the benchmarks and the
# tools is formatted as .clang-format says. Fix with: clang-format -i <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t fichiers < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
clang-format --dry-run --Werror "${fichiers[@]}"
echo "Format C++ vérifié : ${#fichiers[@]} fichiers."
