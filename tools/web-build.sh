#!/usr/bin/env bash
# Builds the web version into build/web: the browser game's site
# (build/web/site) and the headless game for node (build/web/app/harrowmere.js).
# Sets up what it needs first. Prints the site folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/web-setup.sh >&2
prefix=$(tools/web-deps.sh)
# emscripten's optimiser finds acorn where Debian puts node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build=build/web
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARROWMERE_WEB_PREFIX="$prefix" \
  -DHARROWMERE_TESTS=OFF -DHARROWMERE_BENCH=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >&2
cmake --build "$build" -j "${HARROWMERE_JOBS:-$(nproc)}" --target web_site harrowmere >&2
echo "$build/site"
