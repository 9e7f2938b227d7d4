#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark inside a private network namespace.
# Each prints its figures against their goals; the start-up and stream ones run on Qt's offscreen
# platform and again on a virtual X server, where painting reaches a display as it does for users.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/options.sh
only_options "" "$@"

scripts/install-deps.sh xvfb xauth
dir=$(scripts/build.sh --bench | tail -n 1)
# Qt wants a private runtime directory, and the namespace gives it none.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

run() { scripts/in-test-network.sh "$@"; echo; }
on_x() { run xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$@"; }
QT_QPA_PLATFORM=offscreen run "$dir/bench/startup_bench"
on_x "$dir/bench/startup_bench"
run "$dir/bench/receive_bench"
run "$dir/bench/send_bench"
run "$dir/bench/log_bench"
run "$dir/bench/log_memory_bench"
run "$dir/bench/log_paint_bench"
QT_QPA_PLATFORM=offscreen run "$dir/bench/log_stream_bench"
QT_QPA_PLATFORM=xcb on_x "$dir/bench/log_stream_bench"
