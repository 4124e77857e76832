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

# objdump prints the resource tree as "Entry: ID:" lines, indented by depth: types (RT_ICON 0x3,
# RT_GROUP_ICON 0xe, RT_VERSION 0x10, RT_MANIFEST 0x18), then the names under each type.
resources=$(awk '/The .rsrc Resource Directory section/ { on = 1; next }
  on && /^[0-9a-f]+   Entry: ID:/ { type = $4; sub(/,$/, "", type) }
  on && /^[0-9a-f]+     Entry: ID:/ { name = $4; sub(/,$/, "", name); print type, name }' <<<"$headers")
icon_images=$(grep -c '^0x000003 ' <<<"$resources" || true)
((icon_images == 6)) || fail "$icon_images icon images instead of 6"
grep -q '^0x00000e 0x007f00$' <<<"$resources" || fail "no icon group 32512"
grep -q '^0x000010 ' <<<"$resources" || fail "no version resource"
grep -q '^0x000018 0x000001$' <<<"$resources" || fail "no manifest (resource 1)"

echo "kvx-novaro.exe: $(stat -c %s "$exe") bytes; GUI subsystem; DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT;" \
  "imports ${imports[*]}; resources: icon group 32512 ($icon_images images), manifest, version"
exit $status
