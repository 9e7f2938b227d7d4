#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside a private network namespace.
# --sanitize builds and runs them under AddressSanitizer and UndefinedBehaviorSanitizer;
# --armhf cross-builds them for ARMv7 hard-float and runs them under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "--sanitize --armhf" "$@"

if [ "${1:-}" = "--armhf" ]; then
  dir=$(scripts/cross-build-armhf.sh)
else
  scripts/install-deps.sh
  dir=$(scripts/build.sh "$@")
fi
scripts/in-test-network.sh ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120
