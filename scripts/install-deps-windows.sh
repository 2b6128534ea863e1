#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12, beside scripts/install-deps.sh:
# the mingw-w64 cross compiler (posix threads), wine (64-bit) to run the tests, nsis for the
# installer. Safe to run again.
set -euo pipefail
PAQUETS=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 wine nsis dpkg-dev)
manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation des paquets Debian manquants (Windows) : ${manquants[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
