#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything with the address and
# undefined-behaviour sanitizers (warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHARROWMERE_SANITIZE=ON -DHARROWMERE_WERROR=ON -DHARROWMERE_TESTS=ON -DHARROWMERE_BENCH=ON
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
# The web version: the headless game under node against the native one, and
# the page in headless Chromium.
./tools/web-test.sh
