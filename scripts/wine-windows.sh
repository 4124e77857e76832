#!/usr/bin/env bash
# Runs a program of the Windows build under wine64, headless, in a throw-away prefix inside the
# build folder: no wine state in the home folder, no Mono or Gecko installers, no menu entries.
#   KVX_WINDOWS_BUILD_DIR  the Windows build folder (default build-windows/)
# Used by CTest as the cross-compiling emulator; by hand: scripts/wine-windows.sh build-windows/kvx-novaro.exe
# "scripts/wine-windows.sh wineserver -w" waits for every program of the prefix to end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${KVX_WINDOWS_BUILD_DIR:-$root/build-windows}")
state="$build_dir/wine"
mkdir -p "$state/home"
export WINEPREFIX="$state/prefix"
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine links the prefix's user folders to the home folder's: give it one of its own.
export HOME="$state/home" XDG_CONFIG_HOME="$state/home/.config" XDG_CACHE_HOME="$state/home/.cache" \
  XDG_DATA_HOME="$state/home/.local/share"
if [[ "${1:-}" == wineserver ]]; then
  shift
  exec /usr/lib/wine/wineserver "$@"
fi
exec /usr/lib/wine/wine64 "$@"
