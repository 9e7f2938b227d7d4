#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. By default it runs in a private
# network namespace where 10.10.0.3 is a local address, so trying it out sends nothing to the
# network; --host-network starts it on this machine's own network, to reach a real device.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "--host-network" "$@"

scripts/install-deps.sh
dir=$(scripts/build.sh | tail -n 1)
if [ "${1:-}" = "--host-network" ]; then
  exec "$dir/velkantor-debugger"
fi
exec scripts/in-test-network.sh "$dir/velkantor-debugger"
