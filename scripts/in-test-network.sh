#!/usr/bin/env bash
# Runs a command in a new, private network namespace: loopback up and 10.10.0.3 added to it, so
# the window's default target is a local address and no datagram leaves this machine. Host names
# are looked up from the name server on its loopback that test-network-resolv.conf names.
set -euo pipefail
resolv="$(cd "$(dirname "$0")" && pwd)/test-network-resolv.conf"
exec unshare -rnm bash -c 'ip link set lo up && ip addr add 10.10.0.3/32 dev lo &&
  { [ ! -e /etc/resolv.conf ] || mount --bind "$0" /etc/resolv.conf; } && exec "$@"' "$resolv" "$@"
