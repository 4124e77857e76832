#!/usr/bin/env bash
# Fails unless the ELF executable carries Debian's standard hardening: position independent,
# read-only relocations bound at start, stack protector, fortified libc calls, and no compiler
# .comment section left after stripping.
set -euo pipefail
binary=${1:?usage: check-hardening.sh EXECUTABLE}
header=$(readelf --file-header --wide "$binary")
dynamic=$(readelf --dynamic --wide "$binary")
segments=$(readelf --program-headers --wide "$binary")
symbols=$(readelf --dyn-syms --wide "$binary")
sections=$(readelf --section-headers --wide "$binary")

failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "hardening: $what: yes"
  else
    echo "hardening: $what: NO"
    failed=1
  fi
}
has() { grep -Eq -- "$2" <<<"$1"; }
lacks() { ! grep -Eq -- "$2" <<<"$1"; }

is_pie() { has "$header" 'Type: +DYN\b' && has "$dynamic" '\(FLAGS_1\).*\bPIE\b'; }

check "position independent executable" is_pie
check "read-only relocations" has "$segments" '\bGNU_RELRO\b'
check "immediate binding" has "$dynamic" '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b'
check "stack protector" has "$symbols" '\b__stack_chk_fail\b'
check "fortified libc calls" has "$symbols" '\b__[a-z0-9_]+_chk\b'
check "no .comment section" lacks "$sections" '\] \.comment '
exit $failed
