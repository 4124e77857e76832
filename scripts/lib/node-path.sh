# Sourced by every script that runs node, npm or npx: when scripts/install.sh has put the
# project's own Node.js into .tools/node (the system's was missing or too old), it comes first on
# PATH; otherwise the system's Node.js is used as it is.
kvx_node_bin="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/.tools/node/bin"
if [[ -x "$kvx_node_bin/node" && ":$PATH:" != *":$kvx_node_bin:"* ]]; then
  export PATH="$kvx_node_bin:$PATH"
  # That npm would look for its global settings beside its own node; the machine's (a registry,
  # a proxy, a CA file) are in /etc/npmrc, where Debian's npm reads them.
  export NPM_CONFIG_GLOBALCONFIG=${NPM_CONFIG_GLOBALCONFIG:-/etc/npmrc}
fi
