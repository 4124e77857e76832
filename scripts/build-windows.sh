#!/usr/bin/env bash
# Cross-builds the 64-bit Windows program (WebView2 backend) into build-windows/ with Debian's
# mingw-w64, and installs what that needs: the Debian packages below, the WebView2 SDK from NuGet
# (dotnet's ordinary restore), Brotli from Debian's source package and GoogleTest from Debian's
# googletest sources, both built for Windows. Everything but the Debian packages stays in the
# build folder. The Linux build needs none of it.
#   KVX_WINDOWS_BUILD_DIR  build folder (default build-windows/)
#   KVX_DIST               the built page to embed (default dist/, built first when missing)
# Extra arguments go to the Windows build's cmake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=$(realpath -m "${KVX_WINDOWS_BUILD_DIR:-build-windows}")
dist_dir=$(realpath -m "${KVX_DIST:-dist}")
deps="$build_dir/deps"
prefix="$deps/prefix"
webview2_version=1.0.4314.35

if [[ ! -f "$dist_dir/index.html" ]]; then
  if [[ -n "${KVX_DIST:-}" ]]; then
    echo "build-windows: no built page in $dist_dir" >&2
    exit 1
  fi
  # A fresh clone: the page first, with the npm packages as scripts/install.sh installs them.
  node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
  if ((node_major < 20)); then
    echo "build-windows: the page needs Node.js 20.19 or newer to build" >&2
    exit 1
  fi
  export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
  if [[ ! -f node_modules/.kvx-lock-stamp ]] || ! cmp -s package-lock.json node_modules/.kvx-lock-stamp; then
    npm ci --no-audit --no-fund
    cp package-lock.json node_modules/.kvx-lock-stamp
  fi
  npm run --silent build
fi

# --- Debian packages: the cross compiler, windres, NSIS, wine, and the native generator's needs.
PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  nsis wine64 xvfb xauth
  g++ cmake pkg-config libbrotli-dev googletest dpkg-dev
)
missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
SUDO=()
((EUID == 0)) || SUDO=(sudo)
if ((${#missing[@]})); then
  echo "build-windows: apt-get install ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=900 "${missing[@]}"
fi
if ! command -v dotnet >/dev/null; then
  echo "build-windows: the WebView2 SDK comes from NuGet through the dotnet SDK, which is not installed" >&2
  exit 1
fi
mkdir -p "$deps"

# --- The WebView2 SDK: a throw-away project restored with packages and dotnet's state kept here.
sdk="$deps/nuget/microsoft.web.webview2/$webview2_version"
if [[ ! -f "$sdk/build/native/include/WebView2.h" ]]; then
  echo "build-windows: restoring Microsoft.Web.WebView2 $webview2_version from NuGet"
  mkdir -p "$deps/nuget-restore"
  cat >"$deps/nuget-restore/restore.csproj" <<EOF
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include="Microsoft.Web.WebView2" Version="$webview2_version" /></ItemGroup>
</Project>
EOF
  # NuGet keeps caches and a migration marker under the home folder: give it one of its own.
  dotnet_home="$deps/dotnet-home"
  HOME="$dotnet_home" DOTNET_CLI_HOME="$dotnet_home" XDG_DATA_HOME="$dotnet_home/.local/share" \
    XDG_CACHE_HOME="$dotnet_home/.cache" NUGET_PACKAGES="$deps/nuget" DOTNET_CLI_TELEMETRY_OPTOUT=1 \
    DOTNET_NOLOGO=1 dotnet restore "$deps/nuget-restore/restore.csproj" >/dev/null
fi

toolchain="$root/cmake/mingw-w64-x86_64.cmake"
cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKVX_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)

# --- Brotli: Debian's source package (through apt state of our own, with the deb-src twins of
# the system's Debian archive entries), its static libraries built for Windows.
if [[ ! -f "$prefix/lib/libbrotlidec-static.a" ]]; then
  echo "build-windows: building Brotli for Windows from Debian's source package"
  apt_state="$deps/apt"
  mkdir -p "$apt_state/parts" "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$deps/src"
  : >"$apt_state/empty.list"
  for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$sources" ]] || continue
    # One stanza a paragraph; the security archive serves no sources here, nor are they needed.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /debian-security/ { next }
         /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$sources" >"$apt_state/parts/$(basename "$sources")"
  done
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -e "$list" ]] || continue
    sed -n '/security/d; s/^deb \(.*debian.*\)/deb-src \1/p' "$list" >"$apt_state/parts/$(basename "$list")"
  done
  apt_options=(-o Dir::Etc::SourceList="$apt_state/empty.list" -o Dir::Etc::SourceParts="$apt_state/parts"
    -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache" -o APT::Sandbox::User=root)
  apt-get -qq "${apt_options[@]}" update
  rm -rf "$deps/src/brotli"*
  (cd "$deps/src" && apt-get -qq "${apt_options[@]}" source brotli >/dev/null)
  brotli_src=$(find "$deps/src" -maxdepth 1 -type d -name 'brotli-*' | head -n 1)
  cmake -S "$brotli_src" -B "$deps/brotli-build" -Wno-dev "${cross[@]}" -DBROTLI_DISABLE_TESTS=ON >/dev/null
  cmake --build "$deps/brotli-build" --parallel "$(nproc)" \
    --target brotlicommon-static brotlidec-static brotlienc-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$deps/brotli-build"/libbrotli*-static.a "$prefix/lib/"
  cp -r "$brotli_src/c/include/brotli" "$prefix/include/"
fi

# --- GoogleTest from Debian's sources (package googletest), built for Windows.
if [[ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]]; then
  echo "build-windows: building GoogleTest for Windows from /usr/src/googletest"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -Wno-dev "${cross[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/googletest-build" --parallel "$(nproc)" >/dev/null
  cmake --install "$deps/googletest-build" >/dev/null
fi

# --- The generator runs at build time, so it is built for this machine.
cmake -S . -B "$build_dir/tools" -Wno-dev -DCMAKE_BUILD_TYPE=Release -DKVX_TOOLS_ONLY=ON >/dev/null
cmake --build "$build_dir/tools" --parallel "$(nproc)" --target kvx-embed

# --- The program and its tests.
cmake -S . -B "$build_dir" -Wno-dev "${cross[@]}" -DKVX_DIST_DIR="$dist_dir" -DKVX_WEBVIEW2_SDK="$sdk" \
  -DKVX_EMBED_EXECUTABLE="$build_dir/tools/kvx-embed" -DKVX_WINE_RUNNER="$root/scripts/wine-windows.sh" \
  "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
