#!/usr/bin/env bash
# Installs what is missing, builds the page and the host, and opens the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install.sh
npm run --silent build
bash scripts/build-host.sh
exec ./build/kvx-novaro
