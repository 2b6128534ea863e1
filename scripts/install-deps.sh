#!/usr/bin/env bash
# Installs what is missing on a fresh Debian 12 machine: Debian packages, then the interface's
# npm packages exactly as ui/package-lock.json records them. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

PAQUETS=(
  build-essential cmake pkg-config ninja-build
  libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev libgtest-dev googletest
  libgl1-mesa-dri xvfb xauth webkit2gtk-driver imagemagick
  chromium poppler-utils zbar-tools
  clang libclang-rt-14-dev clang-format wrk nginx-light
)
manquants=()
for p in "${PAQUETS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then manquants+=(nodejs npm); fi
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation des paquets Debian manquants : ${manquants[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# npm packages: reinstall only when the lock changed since the last install.
if [ ! -f ui/node_modules/.package-lock.json ] || ! cmp -s ui/package-lock.json ui/node_modules/.tekvor-lock; then
  (cd ui && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.tekvor-lock)
fi
