#pragma once
// The GL objects that outlive a frame: the four programs (meshes one by one,
// instanced meshes, world sprites, interface) built from the embedded shader
// files, the world and instance uniform blocks, the GPU copies of meshes and
// textures, the streaming vertex buffer, and the off-screen scene buffer.
// `Build` needs a current GL 3.3 core context, which must stay current until
// the device is destroyed.
#include "engine/desktop/Gl.h"

#include <string>
#include <vector>

#include "engine/desktop/render/GpuCache.h"
#include "engine/desktop/render/RenderFrame.h"
#include "engine/desktop/render/ShaderProgram.h"

namespace engine::desktop {

struct RenderDevice {
    ShaderProgram mesh, instanced, sprite, ui;
    GpuCache cache;
    GLuint worldBuffer = 0;  // the world uniform block
    GLuint instanceBuffer = 0;  // the instance block, bound a range per draw
    int instanceAlignment = 1;  // in instances: where a bound range may start
    GLuint streamVao = 0, streamVbo = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int targetWidth = 0, targetHeight = 0;  // the scene buffer's storage: the window's size

    RenderDevice() = default;
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // False (with `error`) when a program fails to build.
    bool Build(std::string& error);
    // (Re)allocates the scene buffer when the window's size changes. The
    // dynamic resolution draws into its lower-left corner, so a change of
    // scale allocates nothing.
    void EnsureSceneTarget(int windowWidth, int windowHeight);
    // Streams vertices into the shared buffer: position (3D or 2D) 0, uv 1, colour 2.
    void Stream(const std::vector<QuadVertex>& vertices, bool threeD);
    // The frame's camera, light and fog for every world program.
    void WriteWorldBlock(const WorldBlock& block);
};

}  // namespace engine::desktop
