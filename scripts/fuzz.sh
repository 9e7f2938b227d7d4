#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time (30
# seconds, or as many as the first argument says) inside a private network namespace, starting
# from the seeds in fuzz/corpus/. New inputs go to a scratch directory; an input that fails is kept
# in build-fuzz/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1-30}
if [ $# -gt 1 ] || ! [[ $seconds =~ ^[1-9][0-9]{0,5}$ ]]; then
  echo "fuzz.sh: '$*' is not a number of seconds (accepted: one whole number from 1 to 999999; 30 if none)" >&2
  exit 2
fi
scripts/install-deps.sh clang-14 libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELKANTOR_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target property_list_fuzzer destination_fuzzer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in property_list destination; do
  mkdir "$scratch/$target"
  echo "Fuzzing $target for $seconds seconds"
  scripts/in-test-network.sh "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -verbosity=0 -print_final_stats=1 -artifact_prefix=build-fuzz/ "$scratch/$target" "fuzz/corpus/$target"
done
