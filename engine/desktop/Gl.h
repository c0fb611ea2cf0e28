#pragma once
// The OpenGL the renderer draws with: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (the browser's WebGL 2) on the web. The two differ
// for the renderer in three places only: the shaders' version line
// (ShaderProgram), the GPU timer (desktop only) and the Alpha8 swizzle
// (WebGL 2 has none; GpuCache widens such textures to white RGBA instead).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define HARROWMERE_GLES 1
#else
#include <epoxy/gl.h>
#endif

namespace engine::desktop {

#ifdef HARROWMERE_GLES
inline constexpr bool kGles = true;
#else
inline constexpr bool kGles = false;
#endif

}  // namespace engine::desktop
