#!/usr/bin/env bash
# Installs the Debian packages the web build and its tests need besides the
# native build's, when any is missing: emscripten (with node-acorn, which its
# JavaScript optimiser needs and the package does not pull in), dpkg-dev
# (apt-get source unpacks with it), Chromium for the browser tests, and npm
# where node came without it.
set -euo pipefail
extra=(emscripten node-acorn dpkg-dev chromium)
command -v npm >/dev/null 2>&1 || extra+=(npm)
exec "$(dirname "$0")/setup.sh" "${extra[@]}"
