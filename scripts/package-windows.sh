#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and its NSIS installer, which installs the
# program, WebView2Loader.dll and the licence notices (ours and the WebView2 SDK's). The last line
# is the installer's path.
#   KVX_WINDOWS_BUILD_DIR  build folder (default build-windows/)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath -m "${KVX_WINDOWS_BUILD_DIR:-build-windows}")
bash scripts/build-windows.sh >&2

version=$(sed -n 's/^project(kvx-novaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sdk=$(sed -n 's/^KVX_WEBVIEW2_SDK:PATH=//p' "$build_dir/CMakeCache.txt")
stage="$build_dir/package/stage"
rm -rf "$build_dir/package"
mkdir -p "$stage"
x86_64-w64-mingw32-strip -o "$stage/kvx-novaro.exe" "$build_dir/kvx-novaro.exe"
cp "$build_dir/WebView2Loader.dll" "$stage/"
# Windows' Notepad reads CRLF line ends best.
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
cp "$sdk/LICENSE.txt" "$stage/WebView2-LICENSE.txt"
cp "$sdk/NOTICE.txt" "$stage/WebView2-NOTICE.txt"

installer="$build_dir/package/kvx-novaro-$version-setup-x64.exe"
copyright=$(sed -n 's/^Copyright (c) //p' LICENSE | head -n 1)
makensis -V2 -DVERSION="$version" -DCOPYRIGHT="$copyright" -DSTAGE="$stage" -DOUTFILE="$installer" packaging/windows-installer.nsi >&2
echo "$installer"
