#!/usr/bin/env bash
# Builds everything and runs every check and test; ends with one summary line.
set -uo pipefail
cd "$(dirname "$0")/.."
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

bash scripts/install.sh || exit 1
rm -rf reports && mkdir -p reports
status=0
step() {
  echo "== $*"
  "$@" || { echo "!! failed: $*"; status=1; }
}

# Gates: types, lint, formatting.
step npm run --silent typecheck
step npx eslint .
step npx prettier --check .
step bash scripts/check-cpp-format.sh

# Build the page, then the host around it.
step npm run --silent build || exit 1
if [[ -f CMakeLists.txt ]]; then # TEMPORARY until the host lands
  step bash scripts/build-host.sh
  step ctest --test-dir build --output-on-failure --output-junit "$PWD/reports/ctest.xml"
fi

# Pure logic, then the page in Chromium.
step npx vitest run --reporter=default --reporter=json --outputFile.json=reports/unit.json
step npx playwright test -c playwright.config.ts

reports=(vitest=reports/unit.json playwright=reports/playwright.json)
[[ -f CMakeLists.txt ]] && reports+=(junit=reports/ctest.xml)
node scripts/summarize.mjs "${reports[@]}" || status=1
exit $status
