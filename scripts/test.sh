#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside a private network namespace.
# --sanitize builds and runs them under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
dir=$(scripts/build.sh "$@" | tail -n 1)
scripts/in-test-network.sh ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120
