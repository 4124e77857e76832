#!/usr/bin/env bash
# Builds everything and runs every check and test; ends with one summary line.
set -uo pipefail
cd "$(dirname "$0")/.."
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
source scripts/lib/phase.sh

bash scripts/install.sh || exit 1
# After install.sh, which may have made the project's own Node.js.
source scripts/lib/node-path.sh
rm -rf reports && mkdir -p reports
status=0
step() {
  echo "== $*"
  "$@" && return 0
  echo "!! failed: $*"
  status=1
  return 1
}

# Gates: types, lint, formatting.
step npm run --silent typecheck
step npx eslint .
step npx prettier --check .
step bash scripts/check-cpp-format.sh

# Build the page, then the host around it: the release build (build/) with its GoogleTest suite,
# and the automation build (build-automation/) that WebKitWebDriver drives in the window tests.
phase_begin "page build" "npm run build"
step npm run --silent build || exit 1
phase_end
step bash scripts/build-host.sh
step ctest --test-dir build --output-on-failure --timeout 120 --output-junit "$PWD/reports/ctest.xml"
step env KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
step cmake --build build-automation --target kvx-drag-source

# The Debian package from the release build: lintian, desktop-file-validate, hardening flags.
step bash scripts/check-package.sh

# Pure logic, then the page in Chromium.
step npx vitest run --reporter=default --reporter=json --outputFile.json=reports/unit.json
step npx playwright test -c playwright.config.ts

# The real window under Xvfb with openbox, and driven through WebKitWebDriver.
step npx vitest run -c vitest.window.config.ts --reporter=default --reporter=json \
  --outputFile.json=reports/window.json

reports=(vitest=reports/unit.json playwright=reports/playwright.json junit=reports/ctest.xml
  vitest=reports/window.json)
node scripts/summarize.mjs "${reports[@]}" || status=1
exit $status
