#!/usr/bin/env bash
# The application: installs what is missing, builds, and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "TEKVOR Atelix Pro a besoin d'un affichage graphique : aucun n'est disponible (DISPLAY et WAYLAND_DISPLAY sont vides)." >&2
  echo "Lancez cette commande depuis une session de bureau, ou sous Xvfb : xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec build/src/tekvor_atelix "$@"
