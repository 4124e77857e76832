#!/usr/bin/env bash
# Builds the Debian package from the release build (build/) and prints the .deb's path as the last
# line. Build output goes to stderr, so `deb=$(scripts/package.sh | tail -n 1)` reads the path.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/node-path.sh
{
  npm run --silent build
  # Always build/, so an exported KVX_BUILD_DIR never turns the automation build into a release.
  KVX_BUILD_DIR=build bash scripts/build-host.sh
  rm -rf build/package
  cpack --config build/CPackConfig.cmake -B build/package
} >&2
debs=(build/package/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
  echo "package: expected one .deb in build/package, found: ${debs[*]}" >&2
  exit 1
fi
realpath "${debs[0]}"
