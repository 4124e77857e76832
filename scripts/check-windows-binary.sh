#!/usr/bin/env bash
# Checks the Windows program's PE headers with objdump: the graphical subsystem, the hardening
# flags (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT), imports of system DLLs only (the mingw runtime
# linked statically; WebView2Loader.dll is loaded at run time), and the resources (icon group
# 32512 with six images, the manifest, the version). Prints what it found; exits 1 on a miss.
#   scripts/check-windows-binary.sh [build-windows/kvx-novaro.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build-windows/kvx-novaro.exe}
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
status=0
fail() {
  echo "check-windows-binary: $*" >&2
  status=1
}

grep -qE '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not of the graphical subsystem"
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qE "^[[:space:]]+$flag\$" <<<"$headers" || fail "DllCharacteristics lack $flag"
done

# The DLLs every Windows 10 has; anything else (libstdc++-6.dll, libssp-0.dll ...) is a miss.
system_dlls='^(kernel32|user32|gdi32|advapi32|ole32|oleaut32|shell32|shlwapi|msvcrt|version|comctl32|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
((${#imports[@]})) || fail "no imports found"
for dll in "${imports[@]}"; do
  grep -qiE "$system_dlls" <<<"$dll" || fail "imports $dll, which is no system DLL"
done

# objdump lists the resource directory as "Type: ...", "Name: ID: ..." lines.
resources=$(sed -n '/Resource Directory/,/^$/p;/Resource Directory/,/Sections:/p' <<<"$headers")
grep -qE 'Type: ICON' <<<"$resources" || fail "no icon images"
grep -qE 'Type: GROUP_ICON' <<<"$resources" || fail "no icon group"
awk '/Type: GROUP_ICON/ { group = 1 } group && /Name: ID: 0x7[Ff]00/ { found = 1 } END { exit !found }' \
  <<<"$resources" || fail "no icon group 32512"
icon_images=$(awk '/Type: ICON/ { icons = 1; next } /Type:/ { icons = 0 } icons && /Entry: ID:/ { n++ } END { print n + 0 }' \
  <<<"$resources")
((icon_images == 6)) || fail "$icon_images icon images instead of 6"
grep -qE 'Type: MANIFEST' <<<"$resources" || fail "no manifest"
grep -qE 'Type: VERSION' <<<"$resources" || fail "no version resource"

echo "kvx-novaro.exe: $(stat -c %s "$exe") bytes; GUI subsystem; DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT;" \
  "imports ${imports[*]}; resources: icon group 32512 ($icon_images images), manifest, version"
exit $status
