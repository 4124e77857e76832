#!/usr/bin/env bash
# Configures and builds the native host around the built page.
#   KVX_BUILD_DIR  build folder (default build/)
#   KVX_DIST       the built page to embed (default dist/; the same variable points Vite elsewhere)
# Extra arguments go to cmake's configure step, e.g. -DKVX_AUTOMATION=ON for the WebDriver build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/phase.sh
build_dir=${KVX_BUILD_DIR:-build}
dist_dir=$(realpath -m "${KVX_DIST:-dist}")
if [[ ! -f "$dist_dir/index.html" ]]; then
  echo "build-host: no built page in $dist_dir (run npm run build first)" >&2
  exit 1
fi
# The release build reads no arguments: automation stays off unless asked for after this line.
phase_begin "host build" "$build_dir/"
cmake -S . -B "$build_dir" -Wno-dev -DCMAKE_BUILD_TYPE=Release -DKVX_DIST_DIR="$dist_dir" \
  -DKVX_AUTOMATION=OFF "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
phase_end
