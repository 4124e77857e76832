#!/usr/bin/env bash
# Checks the Debian package as the distribution would: lintian (errors and warnings fail), the
# desktop entry with desktop-file-validate (any remark fails) and the hardening of the executable.
# Takes the .deb, or builds one with scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 0)); then
  deb=$1
else
  deb=$(bash scripts/package.sh | tail -n 1)
fi
[[ -f "$deb" ]] || {
  echo "check-package: no package at '$deb'" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
install -m 644 "$deb" "$work/"
dpkg-deb --extract "$deb" "$work/root"
status=0

echo "== lintian $(basename "$deb")"
lint=(lintian --display-info --fail-on "error,warning" "$work/$(basename "$deb")")
# Lintian warns when it runs as root, and reading a package needs no privileges.
((EUID == 0)) && lint=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent "${lint[@]}")
"${lint[@]}" || status=1

mapfile -t entries < <(find "$work/root/usr/share/applications" -name '*.desktop')
if ((${#entries[@]} == 0)); then
  echo "check-package: the package holds no desktop entry" >&2
  status=1
fi
for entry in "${entries[@]}"; do
  echo "== desktop-file-validate ${entry#"$work/root"}"
  if ! remarks=$(desktop-file-validate "$entry" 2>&1) || [[ -n "$remarks" ]]; then
    echo "$remarks"
    status=1
  fi
done

echo "== hardening /usr/bin/kvx-novaro"
bash scripts/check-hardening.sh "$work/root/usr/bin/kvx-novaro" || status=1
exit $status
