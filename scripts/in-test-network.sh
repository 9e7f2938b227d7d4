#!/usr/bin/env bash
# Runs a command in a new, private network namespace: loopback up and 10.10.0.3 added to it, so
# the window's default target is a local address and no datagram leaves this machine. Host names
# are looked up from the name server on its loopback that test-network-resolv.conf names.
set -euo pipefail

# The namespace comes with a user namespace of our own; where those are off, unshare's bare error
# would not say which setting to change.
if ! failure=$(unshare -rn true 2>&1); then
  setting() { cat "/proc/sys/${1//.//}" 2>/dev/null || true; }
  off=()
  [ "$(setting user.max_user_namespaces)" != 0 ] || off+=("user.max_user_namespaces=15000")
  [ "$(setting kernel.unprivileged_userns_clone)" != 0 ] || off+=("kernel.unprivileged_userns_clone=1")
  [ "$(setting kernel.apparmor_restrict_unprivileged_userns)" != 1 ] ||
    off+=("kernel.apparmor_restrict_unprivileged_userns=0")
  {
    echo "in-test-network.sh: cannot make a private network namespace, as this needs user namespaces ($failure)."
    if [ ${#off[@]} -gt 0 ]; then
      echo "They are turned off here; allow them, as root, with: sysctl -w ${off[*]}"
    else
      echo "The kernel allows them (user.max_user_namespaces, kernel.unprivileged_userns_clone," \
        "kernel.apparmor_restrict_unprivileged_userns), so a container's security policy forbids them:" \
        "allow unshare of user and network namespaces in the container's seccomp profile."
    fi
  } >&2
  exit 1
fi
resolv="$(cd "$(dirname "$0")" && pwd)/test-network-resolv.conf"
exec unshare -rnm bash -c 'ip link set lo up && ip addr add 10.10.0.3/32 dev lo &&
  { [ ! -e /etc/resolv.conf ] || mount --bind "$0" /etc/resolv.conf; } && exec "$@"' "$resolv" "$@"
