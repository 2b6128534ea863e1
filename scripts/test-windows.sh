#!/usr/bin/env bash
# The Windows build's tests, on this Linux machine: cross-builds the host and its tests
# (scripts/build-windows.sh), then runs them under wine in a prefix of their own: the host's unit
# tests, the team server's socket tests and the browser window's server (CTest), then the
# end-to-end run of the Windows exe driven from Debian's Chromium (ui/e2e/windows/).
#   SANS_UI=1     reuse ui/dist as it is (the caller just built it)
#   SANS_E2E=1    CTest only
set -euo pipefail
cd "$(dirname "$0")/.."
racine="$PWD"

scripts/build-windows.sh

# A prefix and a home of their own: nothing lands in the user's ~/.wine or home folder.
export WINE_TEST_HOME="$racine/build-windows/wine-home"
export WINEPREFIX="$racine/build-windows/wine-prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
mkdir -p "$WINE_TEST_HOME"
export HOME="$WINE_TEST_HOME"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi
# The tests' temporary files in memory when the machine has it (wine takes TEMP from the prefix).
temp_tests="/dev/shm/tekvor-wine-temp"
[ -d /dev/shm ] || temp_tests="$racine/build-windows/wine-temp"
mkdir -p "$temp_tests"
for v in TEMP TMP; do
  wine reg add 'HKCU\Environment' /v "$v" /t REG_EXPAND_SZ /d "Z:${temp_tests//\//\\}" /f >/dev/null 2>&1
done

# A wineserver kept up for the whole run: each test starts in a few milliseconds instead of
# seconds, and ctest is not held waiting for a server that lingers after each test.
wineserver -k 2>/dev/null || true  # one left over from an earlier run of this prefix
wineserver -w 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# wine's background services start with the first program and keep its output open: started
# here, they do not hold CTest's pipes (which would make every listing of tests time out).
wine cmd /c exit >/dev/null 2>&1 </dev/null
# Left out here, run on Linux: 2,400 durable state writes of pure state logic, which take minutes
# under wine (every durable write goes through wine's server).
(cd build-windows && ctest --output-on-failure -j2 -E '^wifi\.State\.AppliedIdsAreCutAfterUpsertsButNotAfterDeletes$')
# The end-to-end suites wait for wine's own end (an uninstaller finishing in the background).
wineserver -k 2>/dev/null || true

if [ "${SANS_E2E:-0}" != 1 ]; then
  export TEKVOR_WINDOWS_EXE="$racine/build-windows/src/tekvor_atelix.exe"
  TEKVOR_WINDOWS_SETUP="$(ls "$racine"/build-windows/TEKVOR-Atelix-Pro-*-setup.exe)"
  export TEKVOR_WINDOWS_SETUP
  export TEKVOR_ARTEFACTS="${TEKVOR_ARTEFACTS:-$racine/test-artefacts}"
  mkdir -p "$TEKVOR_ARTEFACTS"
  (cd ui && node --test --test-concurrency=1 e2e/windows/)
fi
