#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game in Release and starts it.
# Extra arguments go to the game (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARROWMERE_TESTS=OFF -DHARROWMERE_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target harrowmere
exec "$build/app/harrowmere" "$@"
