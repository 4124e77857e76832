#!/usr/bin/env bash
# Runs the README's two commands as a newcomer would on a fresh Debian: a clean debootstrap root
# with nothing added but git and sudo, a clone of this repository's HEAD in a normal user's home
# (the user may use sudo), `scripts/run.sh` until the editor's window shows (title checked, a
# screenshot taken, closed, exit code 0), then `scripts/test.sh` to its last line with 0 failed.
# Prints each command's time, what was downloaded and the disk the root uses. Needs root, the
# Debian archive, the npm registry and most of an hour, so CI does not run it.
#   scripts/check-fresh-system.sh [SUITE]   bookworm (Debian 12, the default) or trixie (Debian 13)
#   KVX_FRESH_STEPS=install   stops after scripts/install.sh (a quick first check)
#   KVX_FRESH_SCREENSHOT=FILE the window's screenshot (default /var/tmp/kvx-fresh-SUITE.png)
#   KVX_PACKAGE_CACHE=DIR     keeps debootstrap's own packages in DIR for the next run
#   KVX_DEBIAN_MIRROR=URL     the archive to use (default: the one this machine's apt uses)
#   KVX_FRESH_LOGS=DIR        where the steps' logs and test reports are kept
#                             (default /var/tmp/kvx-fresh-SUITE-logs)
# Every command inside the root runs in private mount and PID namespaces: its mounts and its
# processes end with it, also when the script fails or is interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly title="Cinderwake Dialogue Creator"
readonly user=writer
readonly suite=${1:-bookworm}
readonly steps=${KVX_FRESH_STEPS:-all}
screenshot=$(realpath -m "${KVX_FRESH_SCREENSHOT:-/var/tmp/kvx-fresh-$suite.png}")
logs=$(realpath -m "${KVX_FRESH_LOGS:-/var/tmp/kvx-fresh-$suite-logs}")

say() { echo "== $(date +%T) $*"; }
fail() {
  echo "fresh-system: FAILED: $*" >&2
  exit 1
}
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

((EUID == 0)) || fail "run as root: debootstrap and the namespaces need it"
for tool in debootstrap unshare git Xvfb openbox xdotool wmctrl import convert; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (apt-get install debootstrap util-linux git xvfb openbox xdotool wmctrl imagemagick)"
done
[[ "$steps" == all || "$steps" == install ]] || fail "KVX_FRESH_STEPS is all or install, not '$steps'"

source scripts/lib/clean-root.sh
read_archive_settings

work=$(mktemp -d /var/tmp/kvx-fresh-system.XXXXXX)
root=$work/root
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    pkill -KILL -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  sleep 0.5
  for pid in "${pids[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$logs"
  mkdir -p "$logs"
  cp "$work"/*.log "$logs/" 2>/dev/null || true
  cp -r "$root/home/$user/kvx-novaro/reports" "$logs/" 2>/dev/null || true
  echo "fresh-system: logs in $logs; removing $work"
  # No mount is visible here (they lived in the namespaces); --one-file-system is a second guard.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

x_socket=
root_apt_cache=

# Runs the shell command line $command_line as the user, in the clone, with a login's environment,
# this machine's proxy variables (when it has any) and the variables given (NAME=VALUE).
as_user() {
  local proxies=() name
  for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [[ -n "${!name:-}" ]] && proxies+=("$name=${!name}")
  done
  in_root setpriv --reuid="$user" --regid="$user" --init-groups \
    env HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash XDG_RUNTIME_DIR="/run/user/$uid" \
    "${proxies[@]}" "$@" /bin/bash -c "cd ~/kvx-novaro && $command_line"
}

# Starts $command_line as the user in the background with its output in the log NAME.log, and
# shows the lines that tell progress (the first run's phases, test.sh's steps) as they come.
# Sets step_pid; the lines stop when the step ends.
start_step() {
  local log=$work/$1.log
  shift
  as_user "$@" >"$log" 2>&1 &
  step_pid=$!
  pids+=("$step_pid")
  tail -n +1 -F --pid="$step_pid" "$log" 2>/dev/null > >(
    grep --line-buffered -E '^(setup: |== |tests: |!! )' | sed -u 's/^/   | /'
  ) &
  pids+=($!)
}

# Sizes in MiB: the .deb files apt fetched, npm's cache, the whole root.
mib() { du -s --block-size=1M --one-file-system "$@" 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }

# Where this machine's dpkg skips the sync after each file (unsafe-io: only faster where syncing is
# slow, as in a container), so does the root's, from its first package on.
mkdir -p "$root/etc/dpkg/dpkg.cfg.d"
for file in /etc/dpkg/dpkg.cfg.d/*; do
  if grep -qx 'force-unsafe-io' "$file" 2>/dev/null; then
    cp "$file" "$root/etc/dpkg/dpkg.cfg.d/"
    echo "copied: $file (force-unsafe-io)"
  fi
done

start=$SECONDS
say "debootstrap --variant=minbase --include=git,sudo,ca-certificates $suite from $mirror"
logged debootstrap unshare --mount --propagation private --pid --fork --kill-child -- \
  debootstrap --variant=minbase --include=git,sudo,ca-certificates ${cache:+--cache-dir="$cache"} \
  "$suite" "$root" "$mirror"
write_root_sources "$suite"
echo "ok: minimal $suite root in $(minutes $((SECONDS - start))), $(mib "$root") MiB"

# What this machine's own set-up adds to reach the archive and the npm registry, so the root
# reaches them as a plain machine with this set-up would: its name servers; apt's Acquire settings
# (a proxy; a snapshot archive's Valid-Until); the certificate authorities added locally (a proxy
# in between may present its own); /etc/npmrc (a registry, a proxy or a CA file of the machine).
say "this machine's network set-up"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "copied: /etc/resolv.conf"
mapfile -t apt_settings < <(grep -lsE 'Acquire::([a-z]+::)?Proxy|Check-Valid-Until|Check-Date' \
  /etc/apt/apt.conf /etc/apt/apt.conf.d/* || true)
for file in "${apt_settings[@]}"; do
  cp "$file" "$root/etc/apt/apt.conf.d/"
  echo "copied: $file ($(grep -oE 'Acquire::[A-Za-z:-]+' "$file" | sort -u | tr '\n' ' '))"
done
shopt -s nullglob
authorities=(/usr/local/share/ca-certificates/*.crt)
shopt -u nullglob
if ((${#authorities[@]})); then
  cp "${authorities[@]}" "$root/usr/local/share/ca-certificates/"
  logged update-ca-certificates in_root update-ca-certificates
  echo "copied: ${#authorities[@]} local certificate authorities (${authorities[*]##*/})"
fi
if [[ -f /etc/npmrc ]]; then
  cp /etc/npmrc "$root/etc/npmrc"
  echo "copied: /etc/npmrc ($(sed 's/=.*//' /etc/npmrc | tr '\n' ' '))"
fi

in_root useradd --create-home --user-group --groups sudo --shell /bin/bash "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 440 "$root/etc/sudoers.d/$user"
uid=$(in_root id -u "$user")
install -d -m 700 -o "$uid" -g "$uid" "$root/run/user/$uid"

# The clone comes from a bundle of HEAD: what is committed, as a fresh clone has it.
git bundle create --quiet "$root/tmp/kvx-novaro.bundle" HEAD
chmod 644 "$root/tmp/kvx-novaro.bundle"
command_line='git -c advice.detachedHead=false clone --quiet /tmp/kvx-novaro.bundle ~/kvx-novaro'
in_root setpriv --reuid="$user" --regid="$user" --init-groups env HOME="/home/$user" \
  /bin/bash -c "$command_line"
echo "ok: ~$user/kvx-novaro at $(git rev-parse --short HEAD) ($(git log -1 --format=%s | cut -c1-60))"
debs_before=$(mib "$root/var/cache/apt/archives")

if [[ "$steps" == install ]]; then
  say "scripts/install.sh as $user"
  step_start=$SECONDS
  command_line='scripts/install.sh'
  start_step install
  code=0
  wait "$step_pid" || code=$?
  forget "$step_pid"
  install_time=$((SECONDS - step_start))
  sleep 1.5
  if ((code != 0)); then
    tail -n 40 "$work/install.log" >&2
    fail "scripts/install.sh ended with exit code $code"
  fi
  echo "ok: scripts/install.sh in $(minutes "$install_time")"
  command_line='source scripts/lib/node-path.sh && echo "node $(command -v node) $(node --version), npm $(npm --version)"'
  as_user
else
  # The window of run.sh shows on an Xvfb of this machine with openbox, its socket bound into the root.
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

  say "scripts/run.sh as $user"
  step_start=$SECONDS
  command_line='scripts/run.sh'
  start_step run DISPLAY="$DISPLAY"
  program=$step_pid
  window=
  while ((SECONDS - step_start < 7200)); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] && break
    kill -0 "$program" 2>/dev/null || {
      tail -n 40 "$work/run.log" >&2
      fail "scripts/run.sh ended before the window appeared"
    }
    sleep 1
  done
  [[ -n "$window" ]] || fail "no window titled \"$title\" within two hours"
  run_time=$((SECONDS - step_start))
  shown_title=$(xdotool getwindowname "$window")
  [[ "$shown_title" == "$title" ]] || fail "window title is \"$shown_title\""
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "ok: window \"$shown_title\", ${WIDTH}x${HEIGHT}, $(minutes "$run_time") after scripts/run.sh started"

  # The page is a dark terminal screen with bright text. Until it paints, the window shows GTK's
  # light background under the scanlines that the program draws itself without a GPU (mean 0.89,
  # spread 0.08), then the page's background alone (0.07, 0.01); the front page is 0.10, 0.12.
  drawn() { awk -v m="${looks% *}" -v s="${looks#* }" 'BEGIN { exit !(m < 0.5 && s > 0.05) }'; }
  looks="1 0"
  for ((i = 0; i < 240; i++)); do
    import -window "$window" "$work/window.png" 2>/dev/null || true
    looks=$(convert "$work/window.png" -format '%[fx:mean] %[fx:standard_deviation]' info: 2>/dev/null) ||
      looks="1 0"
    drawn && break
    sleep 0.5
  done
  install -D -m 644 "$work/window.png" "$screenshot"
  drawn || fail "no page in the window after 2 minutes (brightness, spread: $looks); see $screenshot"
  echo "ok: the page draws (brightness, spread: $looks); screenshot $screenshot"

  say "close the window"
  wmctrl -i -c "$window"
  for ((i = 0; i < 120; i++)); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$program" 2>/dev/null && fail "still running 30 s after its window was closed"
  code=0
  wait "$program" || code=$?
  forget "$program"
  ((code == 0)) || {
    tail -n 40 "$work/run.log" >&2
    fail "scripts/run.sh ended with exit code $code after the window was closed"
  }
  echo "ok: exit code 0"
  x_socket=

  say "scripts/test.sh as $user"
  step_start=$SECONDS
  command_line='scripts/test.sh'
  start_step test
  code=0
  wait "$step_pid" || code=$?
  forget "$step_pid"
  test_time=$((SECONDS - step_start))
  sleep 1.5
  last=$(tail -n 1 "$work/test.log")
  if ((code != 0)) || ! grep -Eq '^tests: [0-9]+ passed, 0 failed' <<<"$last"; then
    grep -E '^!! |FAIL|✗|×' "$work/test.log" | tail -n 40 >&2 || true
    fail "scripts/test.sh: exit code $code, last line \"$last\""
  fi
  echo "ok: scripts/test.sh in $(minutes "$test_time"): $last"
fi

say "figures ($suite)"
debs=$(($(mib "$root/var/cache/apt/archives") - debs_before))
npm_cache=$(mib "$root/home/$user/.npm")
echo "downloaded: $debs MiB of Debian packages (apt's cache), $npm_cache MiB of npm packages (npm's cache)"
echo "disk: root $(mib "$root") MiB, of which the clone $(mib "$root/home/$user/kvx-novaro") MiB" \
  "and apt's cache $(mib "$root/var/cache/apt/archives") MiB"
if [[ "$steps" == install ]]; then
  echo "time: scripts/install.sh $(minutes "$install_time")"
else
  echo "time: scripts/run.sh to the window $(minutes "$run_time"), scripts/test.sh $(minutes "$test_time")"
  echo "test.sh: $last"
fi
echo "fresh-system: all checks passed"
