#!/usr/bin/env bash
# Installs everything the application, its build and its tests need on Debian 12:
# Debian packages through apt-get (with sudo when not root), then the npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

# Recommends stay on: WebKit needs Mesa's DRI drivers, which come as a recommendation.
PACKAGES=(
  build-essential g++ cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev brotli
  bubblewrap xdg-dbus-proxy
  googletest libgtest-dev libgmock-dev
  clang-format
  nodejs npm
  xvfb xauth xdotool x11-utils openbox wmctrl imagemagick
  webkit2gtk-driver chromium
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  dpkg-dev file
  lintian desktop-file-utils
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# A machine that already has Node.js from elsewhere needs no Debian nodejs/npm.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for package in "${missing[@]}"; do
    [[ "$package" == nodejs || "$package" == npm ]] || filtered+=("$package")
  done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  SUDO=()
  ((EUID == 0)) || SUDO=(sudo)
  echo "install: apt-get install ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if ((node_major < 20)); then
  echo "install: Node.js 20.19 or newer is needed (found $(node --version))" >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
stamp=node_modules/.kvx-lock-stamp
if [[ ! -f "$stamp" ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
