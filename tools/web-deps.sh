#!/usr/bin/env bash
# Builds the libraries the game links (SDL2, Bullet, Recast/Detour, libogg,
# libvorbis) for WebAssembly from Debian's own source packages, once, into a
# cache folder outside the tree, and prints that folder's prefix.
#
# The versions are pinned: the native build links the same Debian releases,
# so the physics and the navigation make the same decisions on both.
# apt-get reaches the sources through a private sources list and lists
# folder, leaving the system's apt configuration as it is.
#
#   tools/web-deps.sh            # build what is missing, print the prefix
#   HARROWMERE_WEB_CACHE=DIR     # another cache root (default ~/.cache/harrowmere-web)
set -euo pipefail

suite=bookworm
mirror=http://deb.debian.org/debian
# source package = version (Debian's own, patches applied by dpkg-source)
pins=(
  "libogg=1.3.5-3"
  "libvorbis=1.3.7-1"
  "bullet=3.24+dfsg-2"
  "recastnavigation=1.5.1+git20210215.e75adf8-1"
  "libsdl2=2.26.5+dfsg-1"
)
# Raise when a pin or a build option below changes: a new folder is built.
recipe=1

emver=$(emcc --version | sed -n '1s/.*) \([0-9.]*\).*/\1/p')
root=${HARROWMERE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/harrowmere-web}
cache="$root/emscripten-$emver-recipe-$recipe"
prefix="$cache/prefix"
jobs=${HARROWMERE_JOBS:-4}
mkdir -p "$cache/src" "$cache/build" "$prefix/include" "$cache/apt/lists/partial" "$cache/apt/archives/partial"

apt_opts=(
  -o "Dir::Etc::sourcelist=$cache/apt/sources.list"
  -o Dir::Etc::sourceparts=/dev/null
  -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt"
  -o "Dir::Cache::archives=$cache/apt/archives"
)

log() { echo "web-deps: $*" >&2; }

fetch_sources() {
  local name=$1 version=$2 dir="$cache/src/$1"
  [ -f "$dir/.fetched" ] && return
  if [ ! -f "$cache/apt/.updated" ]; then
    echo "deb-src $mirror $suite main" >"$cache/apt/sources.list"
    log "reading the $suite source lists"
    apt-get "${apt_opts[@]}" update -qq >&2
    touch "$cache/apt/.updated"
  fi
  log "fetching $name $version"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$name=$version" >&2)
  touch "$dir/.fetched"
}

source_dir() {
  find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# build NAME CMAKE_ARGS...: configure with emcmake, build, install into the
# prefix. The emulator is node without its fetch: emcmake's default adds a
# flag today's node refuses, and this emscripten's loader fetches the .wasm
# whenever fetch exists, which node's cannot do from a path. Either fails
# every configure check that runs code.
build() {
  local name=$1 && shift
  [ -f "$cache/build/$name.done" ] && return
  local src && src=$(source_dir "$name")
  log "building $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@" >"$cache/build/$name.log" 2>&1 || { tail -40 "$cache/build/$name.log" >&2; exit 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 || { tail -40 "$cache/build/$name.log" >&2; exit 1; }
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1
  touch "$cache/build/$name.done"
}

# The header-only libraries come from the system's packages (libglm-dev,
# libstb-dev): a folder of their own keeps the rest of /usr/include, glibc's
# headers among them, out of the WebAssembly build.
link_headers() {
  ln -sfn /usr/include/glm "$prefix/include/glm"
  ln -sfn /usr/include/stb "$prefix/include/stb"
  printf 'Name: stb\nDescription: the system stb headers\nVersion: 0\nCflags: -I%s/include/stb\n' \
    "$prefix" >"$prefix/lib/pkgconfig/stb.pc"
}

for pin in "${pins[@]}"; do
  fetch_sources "${pin%%=*}" "${pin#*=}"
done

build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build libvorbis -DBUILD_TESTING=OFF
build bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
build recastnavigation -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
link_headers
echo "$prefix"
