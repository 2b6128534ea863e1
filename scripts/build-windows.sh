#!/usr/bin/env bash
# Cross-builds the Windows host (build-windows/src/tekvor_atelix.exe, static: system DLLs only)
# and its tests from the same CMake project, then the installer
# (build-windows/TEKVOR-Atelix-Pro-<version>-setup.exe). Installs what is missing first.
#   BUILD_TYPE   CMake build type (Release)
#   SANS_UI=1    reuse ui/dist as it is (the caller just built it)
set -euo pipefail
cd "$(dirname "$0")/.."
racine="$PWD"
sortie="$racine/build-windows"
BUILD_TYPE="${BUILD_TYPE:-Release}"

scripts/install-deps-windows.sh

# Brotli has no mingw package: its Debian source package, fetched once through a private apt
# configuration (the machine's own sources stay untouched), is compiled by the project.
brotli="$sortie/third_party/brotli"
if [ ! -f "$brotli/src/c/include/brotli/decode.h" ]; then
  rm -rf "$brotli" && mkdir -p "$brotli/lists/partial" "$brotli/telechargement"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$brotli/sources.list"
  apt_prive=(-qq -o "Dir::Etc::SourceList=$brotli/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$brotli/lists")
  apt-get "${apt_prive[@]}" update
  (cd "$brotli/telechargement" && apt-get "${apt_prive[@]}" source brotli >/dev/null 2>&1)
  mv "$brotli"/telechargement/brotli-*/ "$brotli/src"
fi

# The asset tool runs at build time on this machine: a native copy.
outil="$sortie/natif/embed_assets"
if [ ! -x "$outil" ] || [ tools/embed_assets.cpp -nt "$outil" ]; then
  mkdir -p "$(dirname "$outil")"
  g++ -std=c++20 -O2 tools/embed_assets.cpp -o "$outil" -lbrotlienc
fi

[ "${SANS_UI:-0}" = 1 ] || (cd ui && npm run --silent build)

cmake -S . -B "$sortie" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DATELIX_BROTLI_SOURCE_DIR="$brotli/src" \
  -DATELIX_EMBED_ASSETS_TOOL="$outil" ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$sortie" -j"$(nproc)"
