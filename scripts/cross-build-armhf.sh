#!/usr/bin/env bash
# Installs what is missing and cross-builds the program, its tests and benchmarks for ARMv7
# hard-float into build-armhf/: Debian's arm-linux-gnueabihf compiler, armhf Qt 6 and GoogleTest
# installed beside the host's, and qemu-user to run the test binaries. Prints the build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "" "$@"

scripts/install-deps.sh crossbuild-essential-armhf qemu-user \
  qt6-base-dev:armhf libgl-dev:armhf libgtest-dev:armhf libgmock-dev:armhf >&2
dir=$(scripts/build.sh --armhf)

# A toolchain that fell back to the host compiler, or to soft-float calls, must not pass.
program="$dir/velkantor-debugger"
readelf -h -A "$program" | grep -E 'Class:|Machine:|Tag_CPU_arch:|Tag_ABI_VFP_args:' >&2
if ! readelf -A "$program" | grep -q 'Tag_ABI_VFP_args: VFP registers'; then
  echo "$program is not an ARM hard-float executable." >&2
  exit 1
fi
echo "$dir"
