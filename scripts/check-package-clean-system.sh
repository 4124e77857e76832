#!/usr/bin/env bash
# Tries the Debian package on a clean system, as a new user would: makes a minimal Debian 12 root
# with debootstrap, installs the .deb there with apt (which has to pull every dependency), checks
# that ldd finds every library, starts the program from its desktop entry under Xvfb, checks the
# window's title, that it draws, and exit code 0 once it is closed, then purges the package and
# checks that its files are gone. Needs root and the Debian archive and takes several minutes,
# so CI does not run it.
#   scripts/check-package-clean-system.sh [PACKAGE.deb]   (default: builds one with package.sh)
#   KVX_PACKAGE_CACHE=DIR   keeps the downloaded Debian packages in DIR for the next run
#   KVX_DEBIAN_MIRROR=URL   the archive to use (default: the one this machine's apt uses)
# Every command inside the root runs in private mount and PID namespaces: its mounts and its
# processes end with it, also when the script fails or is interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly title="Cinderwake Dialogue Creator"
readonly user=writer

say() { echo "== $(date +%T) $*"; }
fail() {
  echo "clean-system: FAILED: $*" >&2
  exit 1
}

((EUID == 0)) || fail "run as root: debootstrap and the namespaces need it"
for tool in debootstrap unshare Xvfb openbox xdotool wmctrl import convert; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (apt-get install debootstrap util-linux xvfb openbox xdotool wmctrl imagemagick)"
done

if (($# > 0)); then
  deb=$(realpath "$1")
else
  deb=$(bash scripts/package.sh | tail -n 1)
fi
[[ -f "$deb" ]] || fail "no package at '$deb'"
package=$(dpkg-deb --field "$deb" Package)

source scripts/lib/clean-root.sh
read_archive_settings

work=$(mktemp -d /var/tmp/kvx-clean-system.XXXXXX)
root=$work/root
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "clean-system: removing $work"
  # No mount is visible here (they lived in the namespaces); --one-file-system is a second guard.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

x_socket=
root_apt_cache=$cache

say "debootstrap --variant=minbase bookworm from $mirror"
logged debootstrap unshare --mount --propagation private -- \
  debootstrap --variant=minbase ${cache:+--cache-dir="$cache"} bookworm "$root" "$mirror"
write_root_sources bookworm
echo "ok: minimal Debian 12 root, $(du -sh --one-file-system "$root" | cut -f1)"

say "apt-get install ./$(basename "$deb")"
install -m 644 "$deb" "$root/tmp/"
logged apt-update in_root apt-get update
logged apt-install in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "/tmp/$(basename "$deb")"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$work/apt-install.log" || true
status=$(in_root dpkg-query --show --showformat='${Status} ${Version}' "$package")
[[ "$status" == "install ok installed "* ]] || fail "dpkg says '$status'"
echo "ok: $package ${status##* } installed with everything it depends on"

say "ldd /usr/bin/$package"
libraries=$(in_root ldd "/usr/bin/$package")
if grep 'not found' <<<"$libraries"; then
  fail "libraries missing"
fi
echo "ok: ldd finds all $(grep -c '=>' <<<"$libraries") libraries"

entry=/usr/share/applications/$package.desktop
say "start from $entry under Xvfb"
exec_line=$(awk '/^\[/ { group = $0 } group == "[Desktop Entry]" && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' \
  "$root$entry")
[[ -n "$exec_line" ]] || fail "$entry has no Exec line"
# Field codes stand for files or URLs that a launcher passes; starting with none drops them.
command=$(sed -E 's/ ?%[fFuUdDnNickvm]//g; s/%%/%/g' <<<"$exec_line")
echo "Exec=$exec_line"

in_root useradd --create-home --user-group --shell /bin/sh "$user"
uid=$(in_root id -u "$user")
install -d -m 700 -o "$uid" -g "$uid" "$root/run/user/$uid"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for ((i = 0; i < 100; i++)); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=$(head -n 1 "$work/display")
export DISPLAY=":$display"
x_socket=/tmp/.X11-unix/X$display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"

in_root setpriv --reuid="$user" --regid="$user" --init-groups \
  env HOME="/home/$user" USER="$user" LOGNAME="$user" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="/run/user/$uid" \
  /bin/sh -c "exec $command" >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")

window=
for ((i = 0; i < 240; i++)); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
  [[ -n "$window" ]] && break
  kill -0 "$program" 2>/dev/null || {
    cat "$work/program.log" >&2
    fail "the program ended before its window appeared"
  }
  sleep 0.25
done
[[ -n "$window" ]] || fail "no window titled \"$title\" within 60 s"
shown_title=$(xdotool getwindowname "$window")
[[ "$shown_title" == "$title" ]] || fail "window title is \"$shown_title\""
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "ok: window \"$shown_title\", ${WIDTH}x${HEIGHT}"

# A web engine that cannot draw (a missing GL driver, say) leaves the window one flat colour.
spread=0
for ((i = 0; i < 120; i++)); do
  spread=$(import -window "$window" png:- 2>/dev/null | convert png:- -format '%[fx:standard_deviation]' info: 2>/dev/null) ||
    spread=0
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' && break
  sleep 0.5
done
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || {
  cat "$work/program.log" >&2
  fail "the window stays one flat colour: the page did not draw"
}
echo "ok: the page draws (brightness spread $spread)"

say "close the window"
wmctrl -i -c "$window"
for ((i = 0; i < 120; i++)); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.25
done
kill -0 "$program" 2>/dev/null && fail "still running 30 s after its window was closed"
code=0
wait "$program" || code=$?
pids=("${pids[@]:0:2}")
((code == 0)) || {
  cat "$work/program.log" >&2
  fail "exit code $code after closing the window"
}
echo "ok: exit code 0"
echo "files in the new user's home after the run:"
(cd "$root/home/$user" && find . -mindepth 1 | sort | sed 's/^/  /')

say "apt-get purge $package"
mapfile -t installed < <(in_root dpkg-query --listfiles "$package")
logged apt-purge in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$package"
left=()
for path in "${installed[@]}"; do
  # Shared folders such as /usr/share/applications stay; the package's own files and folders go.
  [[ -d "$root$path" && "$path" != *"$package"* ]] && continue
  [[ -e "$root$path" || -L "$root$path" ]] && left+=("$path")
done
((${#left[@]} == 0)) || fail "left after purge: ${left[*]}"
if in_root dpkg-query --show "$package" >/dev/null 2>&1; then
  fail "dpkg still knows $package after the purge"
fi
echo "ok: purged, none of its ${#installed[@]} paths is left"
echo "clean-system: all checks passed"
