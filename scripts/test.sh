#!/usr/bin/env bash
# Every test suite: installs what is missing, lints, builds, then runs the interface's unit
# tests (Vitest), the host's tests (CTest, fuzz smoke included) and the end-to-end suites
# (real window under Xvfb, headless Chromium), then the Windows build's tests under wine. Exits
# non-zero on the first failing suite.
set -euo pipefail
cd "$(dirname "$0")/.."
debut=$(date +%s)
etape() { echo; echo "=== $* ($(( $(date +%s) - debut )) s)"; }

etape "Dépendances"
scripts/install-deps.sh

etape "Hôte : format C++"
scripts/check-cpp-format.sh

etape "Interface : lint, mise en forme, types, tests unitaires"
(cd ui && npx eslint . && npx prettier --check --log-level warn . && npx tsc --noEmit -p tsconfig.json && npx vitest run)

etape "Construction (interface + hôte)"
scripts/build.sh

etape "Hôte : CTest"
(cd build && ctest --output-on-failure -j2)

etape "Hôte : fuzzing court du serveur d'équipe"
fuzz/build.sh --run 5

etape "Bout en bout"
export TEKVOR_HOST_BIN="$PWD/build/src/tekvor_atelix"
export TEKVOR_ARTEFACTS="$PWD/test-artefacts"
mkdir -p "$TEKVOR_ARTEFACTS"
(cd ui && node --test --test-concurrency=1 e2e/)

etape "Windows : construction croisée, tests sous wine, installateur"
SANS_UI=1 scripts/test-windows.sh

etape "Tout est vert en $(( $(date +%s) - debut )) s"
