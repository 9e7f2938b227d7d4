#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. By default it runs in a private
# network namespace where 10.10.0.3 is a local address, so trying it out sends nothing to the
# network; --host-network starts it on this machine's own network, to reach a real device.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "--host-network" "$@"

scripts/install-deps.sh
# The program alone, as the README's install builds it: no tests or benchmarks (scripts/test.sh and
# scripts/bench.sh build those).
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target velkantor-debugger
if [ "${1:-}" = "--host-network" ]; then
  exec build-release/velkantor-debugger
fi
exec scripts/in-test-network.sh build-release/velkantor-debugger
