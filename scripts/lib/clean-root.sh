# What the clean-system checks share: the Debian archive to make a root from, and running
# commands inside that root. Sourced by a script that defines `fail`, and sets `work` (its
# temporary folder), `root` (the root), `x_socket` (the X server's socket once one runs, else
# empty) and `root_apt_cache` (a folder bound over the root's apt archives, or empty).

# The archive this machine's apt uses; the URL of a one-line or a deb822 source.
archive_url() {
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v '^[[:space:]]*#' | grep -Eo 'https?://[^[:space:]]+' | sed 's:/*$::' |
    grep -E "/$1\$" | head -n 1 || true
}

# Sets mirror and security (the archives) and cache (KVX_PACKAGE_CACHE made absolute, or empty).
read_archive_settings() {
  mirror=${KVX_DEBIAN_MIRROR:-$(archive_url debian)}
  mirror=${mirror:-http://deb.debian.org/debian}
  security=$(archive_url debian-security)
  security=${security:-http://deb.debian.org/debian-security}
  cache=${KVX_PACKAGE_CACHE:-}
  [[ -z "$cache" ]] || {
    mkdir -p "$cache"
    cache=$(realpath "$cache")
  }
}

# The root's apt sources: suite $1, its updates and its security updates.
write_root_sources() {
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $1 main
deb $mirror $1-updates main
deb $security $1-security main
EOF
}

# Runs a command inside the root: a private mount namespace pivots into it with proc, sys, dev
# (with dev/pts), a fresh /dev/shm and, once Xvfb runs, its socket; a PID namespace ends every
# process the command leaves behind. (A pivot, unlike chroot, lets the web engine's sandbox make
# its user namespaces; the sandbox has no network, so the X socket has to be a file it can bind.)
# The namespace's first process stays this root shell: one that changes its user loses the signal
# that --kill-child gives it when unshare ends.
in_root() {
  unshare --mount --propagation private --pid --fork --kill-child -- /bin/sh -euc '
    root=$1 apt_cache=$2 x_socket=$3
    shift 3
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$root/dev/shm"
    if [ -n "$apt_cache" ]; then mount --bind "$apt_cache" "$root/var/cache/apt/archives"; fi
    if [ -n "$x_socket" ]; then
      mkdir -p -m 1777 "$root${x_socket%/*}"
      touch "$root$x_socket"
      mount --bind "$x_socket" "$root$x_socket"
    fi
    cd "$root"
    mkdir -p .host
    pivot_root . .host
    umount -l /.host
    rmdir /.host
    code=0
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@" || code=$?
    exit $code
  ' in-root "$root" "$root_apt_cache" "$x_socket" "$@"
}

# The script's background processes that still run; its clean-up ends them. unshare ignores
# TERM; killing it kills the first process of its PID namespace, and with it every process in
# there.
pids=()

# Drops pid $1 from pids.
forget() {
  local pid kept=()
  for pid in "${pids[@]}"; do
    [[ "$pid" == "$1" ]] || kept+=("$pid")
  done
  pids=("${kept[@]}")
}

# Runs a step with its output in the log $work/NAME.log, shown when the step fails. It runs in
# the background so that an interruption reaches the clean-up at once.
logged() {
  local log=$work/$1.log
  shift
  local code=0
  "$@" >"$log" 2>&1 &
  pids+=($!)
  wait $! || code=$?
  forget $!
  if ((code != 0)); then
    tail -n 40 "$log" >&2
    fail "$* (exit $code)"
  fi
}
