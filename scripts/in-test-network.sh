#!/usr/bin/env bash
# Runs a command in a new, private network namespace: loopback up and 10.10.0.3 added to it, so
# the window's default target is a local address and no datagram leaves this machine.
set -euo pipefail
exec unshare -rn bash -c 'ip link set lo up && ip addr add 10.10.0.3/32 dev lo && exec "$@"' in-test-network "$@"
