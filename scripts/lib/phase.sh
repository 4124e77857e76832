# Long steps of a first run (Debian packages, Node.js, npm packages, page build, host build) say
# when they start and what they took, so a newcomer waiting several minutes sees progress.
#   phase_begin "npm packages" "npm ci"; npm ci ...; phase_end
kvx_phase_name=
kvx_phase_start=0

phase_begin() {
  kvx_phase_name=$1
  kvx_phase_start=$SECONDS
  echo "setup: $kvx_phase_name${2:+: $2} ..."
}

phase_end() {
  local took=$((SECONDS - kvx_phase_start))
  if ((took >= 60)); then
    echo "setup: $kvx_phase_name done in $((took / 60))m$((took % 60))s"
  else
    echo "setup: $kvx_phase_name done in ${took}s"
  fi
}
