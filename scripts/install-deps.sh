#!/usr/bin/env bash
# Installs what building, testing and running need on Debian 12, skipping what is there. Extra
# packages may be named as arguments; one named package:ARCH enables that architecture first.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev iproute2 util-linux libx11-dev
          libxcb1-dev xvfb "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
for package in "${missing[@]}"; do
  case "$package" in
    *:*)
      architecture=${package#*:}
      dpkg --print-foreign-architectures | grep -qx "$architecture" ||
        "${sudo[@]}" dpkg --add-architecture "$architecture"
      ;;
  esac
done
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
