#!/usr/bin/env bash
# Builds the team server's fuzz targets with clang in its own folder (build-fuzz/), then, when
# asked with --run SECONDS, runs each that long over a scratch copy of the seed corpus. Exits
# non-zero on a build failure or on any crash the fuzzer finds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
if [[ "${1:-}" == "--run" ]]; then
  seconds="${2:-5}"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # New inputs go to the scratch folder; the committed seeds stay as they are.
  status=0
  # Each target over its own seeds: whole requests, and the grouped write route's bodies.
  for target in wifi_request wifi_group; do
    mkdir -p "$scratch/$target"
    build-fuzz/${target}_fuzz -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/" \
      "$scratch/$target" fuzz/corpus/$target >"$scratch/log" 2>&1 || status=$?
    tail -n 6 "$scratch/log"
    [[ $status -eq 0 ]] || break
  done
  if [[ $status -ne 0 ]] || compgen -G "$scratch/crash-*" >/dev/null || compgen -G "$scratch/leak-*" >/dev/null ||
     compgen -G "$scratch/timeout-*" >/dev/null || compgen -G "$scratch/oom-*" >/dev/null; then
    grep -m 20 -E 'ERROR|runtime error|SUMMARY' "$scratch/log" || true
    cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-* build-fuzz/ 2>/dev/null || true
    echo "Le fuzzing a trouvé une entrée fautive (copiée dans build-fuzz/)."
    exit 1
  fi
fi
