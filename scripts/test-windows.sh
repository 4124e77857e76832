#!/usr/bin/env bash
# Tests the Windows build as far as this machine can: the whole host suite under wine64 (with Xvfb
# for the window tests), the PE headers and resources, and the installer's silent install and
# uninstall under wine. The web view itself needs the WebView2 runtime, which wine does not have:
# docs/windows.md says what to check on a real Windows machine.
#   KVX_WINDOWS_BUILD_DIR  build folder (default build-windows/)
set -uo pipefail
cd "$(dirname "$0")/.."
# Everything on one virtual display with one wineserver: wine starts its desktop process for the
# first window and that process keeps the standard handles it inherited, so it must not be started
# by a test whose output CTest waits on.
if [[ -z "${KVX_WINDOWS_TEST_DISPLAY:-}" ]]; then
  exec env KVX_WINDOWS_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi
build_dir=$(realpath -m "${KVX_WINDOWS_BUILD_DIR:-build-windows}")
export KVX_WINDOWS_BUILD_DIR="$build_dir"
wine=(bash scripts/wine-windows.sh)
mkdir -p reports
status=0
step() {
  echo "== $*"
  "$@" && return 0
  echo "!! failed: $*"
  status=1
  return 1
}

# wine's state (prefix, its home) starts fresh each run; one wineserver serves every test.
rm -rf "$build_dir/wine"
step "${wine[@]}" wineboot --init </dev/null >/dev/null 2>&1
export WINEPREFIX="$build_dir/wine/prefix"

step bash scripts/check-windows-binary.sh "$build_dir/kvx-novaro.exe"

# The program itself: without the WebView2 runtime it ends with its one line and exit code 101.
start_without_runtime() {
  local code
  "${wine[@]}" "$build_dir/kvx-novaro.exe" </dev/null >"$build_dir/wine/start.out" 2>"$build_dir/wine/start.err"
  code=$?
  echo "kvx-novaro.exe under wine: exit code $code, stderr: $(tr -d '\r' <"$build_dir/wine/start.err")"
  ((code == 101)) && [[ $(wc -l <"$build_dir/wine/start.err") == 1 ]] &&
    grep -q '^fatal error: error while running the application: the Microsoft Edge WebView2 Runtime is not installed' \
      "$build_dir/wine/start.err"
}
step start_without_runtime

# The whole host suite, each test under wine (the window's tests on the virtual display). Now and
# then wine fails to start a test's process at all (no output, exit within 10 ms, seen once in 217
# under load): such a test is run once more rather than failing the run.
step ctest --test-dir "$build_dir" --output-on-failure --timeout 120 -j "$(nproc)" --repeat until-pass:2 \
  --output-junit "$PWD/reports/ctest-windows.xml"
skipped=$(grep -c 'status="notrun"' reports/ctest-windows.xml 2>/dev/null || true)
echo "host tests under wine: $skipped skipped, with their reasons:"
grep -h -A1 ': Skipped$' "$build_dir/Testing/Temporary/LastTest.log" | grep -v -e ': Skipped$' -e '^--$' |
  sed 's/^/  /'

# The installer: silent install, the files and the Start-menu entry, silent uninstall, nothing left.
check_installer() {
  local installer drive_c program_dir shortcut
  installer=$(bash scripts/package-windows.sh | tail -n 1) || return 1
  drive_c="$WINEPREFIX/drive_c"
  program_dir="$drive_c/Program Files/kvx-novaro"
  shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cinderwake Dialogue Creator.lnk"
  echo "installer: $(stat -c %s "$installer") bytes"
  "${wine[@]}" "$installer" /S || return 1
  "${wine[@]}" wineserver -w
  for file in kvx-novaro.exe WebView2Loader.dll LICENSE.txt WebView2-LICENSE.txt WebView2-NOTICE.txt uninstall.exe; do
    [[ -f "$program_dir/$file" ]] || { echo "not installed: $file" >&2; return 1; }
  done
  [[ -f "$shortcut" ]] || { echo "no Start-menu entry" >&2; return 1; }
  "${wine[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kvx-novaro' >/dev/null ||
    { echo "no uninstall entry" >&2; return 1; }
  "${wine[@]}" "$program_dir/uninstall.exe" /S || return 1
  "${wine[@]}" wineserver -w
  [[ ! -e "$program_dir" ]] || { echo "left behind: $(ls -A "$program_dir")" >&2; return 1; }
  [[ ! -e "$shortcut" ]] || { echo "left behind: the Start-menu entry" >&2; return 1; }
  if "${wine[@]}" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kvx-novaro' >/dev/null 2>&1; then
    echo "left behind: the uninstall entry" >&2
    return 1
  fi
  echo "installer: silent install and uninstall leave nothing behind"
}
step check_installer

"${wine[@]}" wineserver -k 2>/dev/null || true
exit $status
