#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize, or build-armhf/ for ARMv7
# hard-float with --armhf; --bench builds into build/ with the benchmarks turned on).
# Prints the build directory on standard output, the build on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "--sanitize --armhf --bench" "$@"

dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    options=(-DCMAKE_BUILD_TYPE=Debug -DVELKANTOR_SANITIZE=ON)
    ;;
  --armhf)
    dir=build-armhf
    options+=(-DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake)
    ;;
  --bench)
    options+=(-DVELKANTOR_BENCH=ON)
    ;;
esac
# Every build here is one that tests or benchmarks run from, CI's among them: a warning fails it.
options+=(-DVELKANTOR_WERROR=ON)
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
