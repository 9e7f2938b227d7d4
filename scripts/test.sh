#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test inside a private network namespace: each
# test program whole and in random order, then each test in a process of its own under CTest.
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

# A test that passes only after, or only without, another one fails here; its output, with the
# seed of the order, is shown.
failed=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run_whole <label> <list> [command before each program...]
run_whole() {
  local label=$1 list=$2
  shift 2
  while IFS=$'\t' read -r -a program; do
    name=$(basename "${program[-1]}")
    if QT_QPA_PLATFORM=offscreen timeout 600 scripts/in-test-network.sh "$@" "${program[@]}" --gtest_shuffle \
      >"$log" 2>&1; then
      echo "$label: $name passed"
    else
      cat "$log"
      echo "$label: $name FAILED"
      failed+=("$name ($label)")
    fi
  done <"$list"
}
run_whole "Whole and shuffled" "$dir/tests/test-programs.txt"
# This machine may allow larger receive buffers than a stock kernel (net.core.rmem_max 212992):
# the programs that receive over UDP run once more with what a stock kernel grants.
if [ $# -eq 0 ]; then
  run_whole "With a stock receive buffer" "$dir/tests/udp-test-programs.txt" \
    env LD_PRELOAD="$(cd "$dir/tests" && pwd)/libcapped_receive_buffer.so"
fi

status=0
scripts/in-test-network.sh ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120 || status=$?
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed when run whole and shuffled: ${failed[*]}"
  exit 1
fi
exit "$status"
