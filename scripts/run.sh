#!/usr/bin/env bash
# Installs what is missing, builds the page and the host, and opens the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/phase.sh
bash scripts/install.sh
# install.sh may have just made the project's own Node.js.
source scripts/lib/node-path.sh
phase_begin "page build" "npm run build"
npm run --silent build
phase_end
bash scripts/build-host.sh
exec ./build/kvx-novaro
