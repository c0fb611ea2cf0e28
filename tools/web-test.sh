#!/usr/bin/env bash
# The web version's tests: builds it (tools/web-build.sh), installs the
# browser tests' one npm package (puppeteer-core, which drives the system's
# Chromium and downloads no browser), then runs web/tests with node's test
# runner: the headless game under node against the native build
# (HARROWMERE_NATIVE, default build/sanitize/app/harrowmere) and the page in
# headless Chromium. Screenshots go to build/web/shots.
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(./tools/web-build.sh)
export HARROWMERE_SITE=$site HARROWMERE_WASM=build/web/app/harrowmere.js
export HARROWMERE_NATIVE=${HARROWMERE_NATIVE:-build/sanitize/app/harrowmere}
(cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --omit=peer --no-audit --no-fund --loglevel=error)
node --test --test-concurrency=1 web/tests/wasm.test.mjs web/tests/browser.test.mjs
