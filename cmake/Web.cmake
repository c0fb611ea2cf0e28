# The WebAssembly build (emcmake cmake ... -DHARROWMERE_WEB_PREFIX=DIR).
#
# The libraries come from tools/web-deps.sh, built from Debian's sources into
# a cache folder outside the tree; HARROWMERE_WEB_PREFIX is that folder's
# prefix. Two flavours share one configuration:
#   harrowmere      the headless game for node (the real file system through
#                   NODERAWFS), checked against the native build;
#   harrowmere_web  the browser game (engine/web, web/): WebGL 2, Web Audio,
#                   IndexedDB saves.
# Neither uses threads: a browser gives them only to cross-origin-isolated
# pages, which a static host cannot promise.

set(HARROWMERE_WEB_PREFIX "" CACHE PATH "tools/web-deps.sh's prefix")
if(NOT IS_DIRECTORY "${HARROWMERE_WEB_PREFIX}/lib")
  message(FATAL_ERROR "HARROWMERE_WEB_PREFIX must name the prefix tools/web-deps.sh prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HARROWMERE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "/")
set(ENV{PKG_CONFIG_LIBDIR} "${HARROWMERE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Header-only libraries, linked into the prefix by web-deps.sh.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${HARROWMERE_WEB_PREFIX}/include")

# Release code on the web is optimised for size as well as speed: the whole
# download is what a phone waits for.
string(APPEND CMAKE_CXX_FLAGS_RELEASE " -O2")
string(APPEND CMAKE_C_FLAGS_RELEASE " -O2")

# Headers this emscripten's C++ library lacks (cmake/web-include).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web-include/Compat.h>")
