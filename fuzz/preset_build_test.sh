#!/usr/bin/env sh
# The fuzz build as README.md gives it (`cmake --preset fuzz`, then build
# everything), in a folder of its own: every target links, and the game it
# builds runs.
# usage: preset_build_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is missing (tools/setup.sh installs it)"
  exit 77
fi
cmake -S "$src" --preset fuzz -B "$build" >/dev/null
# Four jobs: the rest of the suite runs beside it.
cmake --build "$build" -j 4
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/app/harrowmere" --headless --frames 5 --data-dir "$data"
for target in lang/fuzz_lang nrbf/fuzz_nrbf nrbf/fuzz_save wav/fuzz_wav; do
  test -x "$build/fuzz/$target" || { echo "missing $target"; exit 1; }
done
echo "fuzz preset: every target built"
